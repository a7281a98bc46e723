/*
 * Records each call made on an attribution service and keeps the values passed in, contacting no
 * network. One shared slot holds the service in use, filled on first request and replaceable
 * later.
 */
#include "engine/sdk/PlatformServices.h"

namespace engine::sdk {

namespace {
std::shared_ptr<AttributionService>& Slot() {
    static std::shared_ptr<AttributionService> service;
    return service;
}
}  // namespace

AttributionService::AttributionService(AttributionSettings settings, bool mirrorToFile) {
    // The false argument sends records to the file instead of keeping them in memory, so log()
    // gains no calls when mirroring is on.
    if (mirrorToFile)
        log_.MirrorTo(DataFile(settings.logFile), false);
}

void AttributionService::SetIsDebug(bool debug) {
    debug_ = debug;
    log_.Record("setIsDebug", Json{{"debug", debug}});
}

void AttributionService::InitSDK(std::string_view devKey, std::string_view appId,
                                 IConversionListener* listener) {
    devKey_ = std::string(devKey);
    listener_ = listener;
    log_.Record("initSDK", Json{{"devKey", MaskSecret(devKey)},
                                {"appId", std::string(appId)},
                                {"listener", listener != nullptr}});
}

void AttributionService::StartSDK() {
    started_ = true;
    log_.Record("startSDK");
}

AttributionService& AttributionService::Instance() {
    // The reference does not own the service; hold a SharedInstance() pointer where SetInstance
    // may replace it meanwhile.
    return *SharedInstance();
}

std::shared_ptr<AttributionService> AttributionService::SharedInstance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_shared<AttributionService>();
    return slot;
}

void AttributionService::SetInstance(std::shared_ptr<AttributionService> service) {
    Slot() = std::move(service);
}

}  // namespace engine::sdk
