#pragma once
// What the desktop tells about the device the game runs on.
//
// - DeviceId(): a stable id of this installation: 32 lower-case hexadecimal digits drawn at
//   random the first time and kept in <persistentDataPath>/device-id; a file that holds anything
//   else is replaced by a new id (logged). When the folder cannot be written the id lasts for
//   the run only (logged).
// - RegionCode(): the two-letter region of the process locale, read from LC_ALL, then
//   LC_MESSAGES, then LANG ("de_AT.UTF-8" -> "AT"); none when the locale names no region
//   ("C", "POSIX", "en", unset).
// - SystemMemoryMb() and ProcessorCount(): from the machine (/proc/meminfo, the hardware
//   threads), overridable for tests with SetMachineForTesting.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DeviceBridge {
  public:
    static std::string DeviceId();
    static std::optional<std::string> RegionCode();
    // The region from a locale text as the variables hold it.
    static std::optional<std::string> RegionOfLocale(const std::string& locale);
    static std::int32_t SystemMemoryMb();
    static std::int32_t ProcessorCount();

    static void SetMachineForTesting(std::optional<std::int32_t> memoryMb,
                                     std::optional<std::int32_t> processors);
};

}  // namespace engine
