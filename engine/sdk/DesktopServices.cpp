/*
 * Fills the slots of the outside services from one settings object, replacing what was there. The
 * path overload loads that object from a file and hands it on, and ResetServices() empties the
 * same slots. A caller that still holds a shared pointer to an earlier service keeps using the old
 * one.
 */
#include "engine/sdk/DesktopServices.h"

#include <memory>

#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/NotificationService.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/sdk/RemoteConfigService.h"

namespace engine::sdk {

void InstallDesktopServices(const SdkSettings& settings) {
    SdkSettings::SetCurrent(settings);
    RemoteConfigService::SetInstance(std::make_shared<DesktopRemoteConfig>(settings));
    AnalyticsService::SetInstance(std::make_shared<DesktopAnalytics>(settings));
    NotificationService::SetInstance(std::make_shared<DesktopNotifications>(settings));
    AdMediationService::SetInstance(std::make_shared<DesktopAdMediation>(settings));
    // The last argument makes the service mirror its call log to the file named in its settings.
    AppOpenAdService::SetInstance(std::make_shared<AppOpenAdService>(settings.appOpen, true));
    AttributionService::SetInstance(std::make_shared<AttributionService>(settings.attribution, true));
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
    AppOpenAdService::SetInstance(nullptr);
    AttributionService::SetInstance(nullptr);
}

}  // namespace engine::sdk
