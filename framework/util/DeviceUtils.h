#pragma once
// The device id and the country of the current culture.
#include <string>

namespace Rook::Utils {

class DeviceUtils {
  public:
    // The installation's stable id (the desktop's stand-in for the phone's id).
    static std::string GetDeviceId();
    // The two-letter region of the current locale; "US", with the error logged, when the
    // locale has none.
    static std::string GetCurrentCountryCode();
};

}  // namespace Rook::Utils
