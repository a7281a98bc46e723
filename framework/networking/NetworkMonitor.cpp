#include "framework/networking/NetworkMonitor.h"

#include "engine/core/Log.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/web/WebRequest.h"

namespace Rook::Networking::Monitors {

const std::string& NetworkMonitor::probeUrl() const {
    return probeAddress.empty() ? engine::sdk::SdkSettings::Current().network.probeUrl
                                : probeAddress;
}

void NetworkMonitor::StartMonitorInternet() {
    if (monitorCor.IsValid())
        StopCoroutine(monitorCor);
    monitorCor = StartCoroutine(MonitorRoutine());
}

void NetworkMonitor::StopMonitorInternet() {
    if (monitorCor.IsValid())
        StopCoroutine(monitorCor);
    monitorCor = {};
}

engine::Routine NetworkMonitor::MonitorRoutine() {
    while (true) {
        co_yield StartCoroutine(CheckRoutine());
        co_yield engine::WaitForSeconds{checkInterval};
    }
}

engine::Routine NetworkMonitor::CheckRoutine() {
    co_yield engine::WaitForEndOfFrame{};
    auto request = engine::WebRequest::Get(
        probeUrl(), engine::sdk::SdkSettings::Current().network.probeTimeoutSeconds);
    request->SendWebRequest();
    // Named first: the compiler mishandles captured temporaries inside a yield expression.
    engine::WaitUntilTrue done{[request] { return request->isDone(); }};
    co_yield done;
    SetConnected(!request->isNetworkError() && !request->isHttpError());
}

void NetworkMonitor::SetConnected(bool value) {
    if (connected == value)
        return;
    connected = value;
    engine::Log::Info(std::string("Connection Status Changed: ") + (value ? "True" : "False"));
    onConnectionStatusChange(value);
}

}  // namespace Rook::Networking::Monitors
