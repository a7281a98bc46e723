#include "engine/sdk/DesktopServices.h"

#include <memory>

#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/RemoteConfigService.h"

namespace engine::sdk {

void InstallDesktopServices(const SdkSettings& settings) {
    SdkSettings::SetCurrent(settings);
    RemoteConfigService::SetInstance(std::make_shared<DesktopRemoteConfig>(settings));
    AnalyticsService::SetInstance(std::make_shared<DesktopAnalytics>(settings));
    NotificationService::SetInstance(std::make_shared<DesktopNotifications>(settings));
    AdMediationService::SetInstance(std::make_shared<DesktopAdMediation>(settings));
}

void InstallDesktopServices(const std::string& settingsPath) {
    InstallDesktopServices(SdkSettings::Load(settingsPath));
}

void ResetServices() {
    SdkSettings::SetCurrent(SdkSettings{});
    RemoteConfigService::SetInstance(nullptr);
    AnalyticsService::SetInstance(nullptr);
    NotificationService::SetInstance(nullptr);
    AdMediationService::SetInstance(nullptr);
}

}  // namespace engine::sdk
