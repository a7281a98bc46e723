#include "framework/util/DeviceUtils.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceBridge.h"

namespace Rook::Utils {

std::string DeviceUtils::GetDeviceId() { return engine::DeviceBridge::DeviceId(); }

std::string DeviceUtils::GetCurrentCountryCode() {
    if (auto region = engine::DeviceBridge::RegionCode())
        return *region;
    engine::Log::Error("The current culture has no region. at Rook.Utils.DeviceUtils.GetCurrentCountryCode()");
    return "US";
}

}  // namespace Rook::Utils
