#pragma once
// Device classes by memory, and the (unused) quality presets.
//
// DeviceInfo: LowEnd up to 1024 MB of system memory, MidEnd up to 2048 MB, HighEnd above.
// The memory comes from the machine (engine::DeviceBridge). QualityPreset, QualityController and
// DeviceProfile keep what they are given; nothing picks a preset automatically.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Describe.h"

namespace Rook::Devices {

enum class DeviceClass { LowEnd = 0, MidEnd = 1, HighEnd = 2 };
TB_ENUM(DeviceClass, LowEnd, MidEnd, HighEnd);

enum class TextureQuality { Full = 0, Half = 1, Quater = 2, OneEighth = 3, OneSixteenth = 4 };
TB_ENUM(TextureQuality, Full, Half, Quater, OneEighth, OneSixteenth);

// The platform the game runs on.
enum class RuntimePlatform { LinuxPlayer = 13, Android = 11 };
TB_ENUM(RuntimePlatform, LinuxPlayer, Android);

class DeviceInfo {
  public:
    static constexpr std::int32_t LowEndMemoryMb = 1024;
    static constexpr std::int32_t MidEndMemoryMb = 2048;

    DeviceInfo();
    static Rook::Devices::DeviceClass ClassOf(std::int32_t memoryMb);

    Rook::Devices::DeviceClass DeviceClass() const { return deviceClass_; }
    std::int32_t SystemMemorySize() const;
    Rook::Devices::RuntimePlatform RuntimePlatform() const {
        return Rook::Devices::RuntimePlatform::LinuxPlayer;
    }

  private:
    Rook::Devices::DeviceClass deviceClass_;
};

struct QualityPreset {
    QualityPreset() = default;
    explicit QualityPreset(std::string name) : Name(std::move(name)) {}
    // A negative threshold is refused with an error.
    void SetMemoryThreshold(std::int32_t memoryMb);

    std::string Name;
    std::int32_t MemoryThreshold = 0;
    TextureQuality TextureQualityLevel = TextureQuality::Full;
    bool operator==(const QualityPreset&) const = default;
};

class QualityController {
  public:
    void AddQualityPreset(const QualityPreset& qualityPreset);
    const std::vector<QualityPreset>& presets() const { return _qualityPresets; }
    // The preset with the highest memory threshold that the memory reaches; none when no
    // preset's threshold is reached.
    const QualityPreset* AutoDetectQualityPreset(std::int32_t memoryMb) const;
    const QualityPreset* AutoDetectQualityPreset() const;

  private:
    std::vector<QualityPreset> _qualityPresets;
};

struct DeviceProfile {
    DeviceProfile() = default;
    DeviceProfile(Rook::Devices::RuntimePlatform platform, std::int32_t performanceLevel)
        : Platform(platform), PerformanceLevel(performanceLevel) {}
    Rook::Devices::RuntimePlatform Platform = Rook::Devices::RuntimePlatform::LinuxPlayer;
    std::int32_t PerformanceLevel = 0;
};

}  // namespace Rook::Devices
