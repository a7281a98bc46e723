#pragma once
// Internet reachability, probed by a plain GET of the settings' probe address.
//
// Started with StartMonitorInternet(): a check at the end of the current frame, then another
// `checkInterval` seconds of game time after each check has finished. An answer means connected,
// an error (none, a refused connection, a time-out, an error status) not connected. The state
// starts as not connected; each change is logged ("Connection Status Changed: True") and raised.
#include <memory>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "framework/services/IService.h"

namespace engine {
class WebRequest;
}

namespace Rook::Networking::Monitors {

class INetworkMonitor : public Rook::Services::IService {
  public:
    virtual bool ConnectedToInternet() const = 0;
    virtual engine::Event<bool>& OnConnectionStatusChange() = 0;
};

class NetworkMonitor : public engine::Behaviour, public INetworkMonitor {
  public:
    bool ConnectedToInternet() const override { return connected; }
    engine::Event<bool>& OnConnectionStatusChange() override { return onConnectionStatusChange; }

    void StartMonitorInternet();
    void StopMonitorInternet();

    // The probed address: the settings' probe address unless set here.
    const std::string& probeUrl() const;
    void SetProbeUrl(std::string url) { probeAddress = std::move(url); }
    void SetCheckInterval(float seconds) { checkInterval = seconds; }

  private:
    void SetConnected(bool value);
    engine::Routine MonitorRoutine();
    engine::Routine CheckRoutine();

    float checkInterval = 60.f;
    std::string probeAddress;
    bool connected = false;
    engine::Coroutine monitorCor;
    engine::Event<bool> onConnectionStatusChange;

  public:
    TB_REFLECT(NetworkMonitor, "Rook.Networking.Monitors", engine::Behaviour) {
        type.Field("checkInterval", &NetworkMonitor::checkInterval)
            .Field("probeAddress", &NetworkMonitor::probeAddress);
    }
};

}  // namespace Rook::Networking::Monitors
