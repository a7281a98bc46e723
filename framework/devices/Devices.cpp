/*
 * Sorts the device by memory and finds the quality preset that fits a given amount. DeviceInfo
 * settles its class once, at construction, while SystemMemorySize asks the device bridge on each
 * call. QualityController searches only the presets added to it.
 */
#include "framework/devices/Devices.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/DeviceBridge.h"

namespace Rook::Devices {

DeviceInfo::DeviceInfo() : deviceClass_(ClassOf(SystemMemorySize())) {}

Rook::Devices::DeviceClass DeviceInfo::ClassOf(std::int32_t memoryMb) {
    // Both bounds are inclusive: 2048 MB is still MidEnd, 2049 MB is HighEnd.
    if (memoryMb <= LowEndMemoryMb)
        return Rook::Devices::DeviceClass::LowEnd;
    if (memoryMb <= MidEndMemoryMb)
        return Rook::Devices::DeviceClass::MidEnd;
    return Rook::Devices::DeviceClass::HighEnd;
}

std::int32_t DeviceInfo::SystemMemorySize() const { return engine::DeviceBridge::SystemMemoryMb(); }

void QualityPreset::SetMemoryThreshold(std::int32_t memoryMb) {
    if (memoryMb < 0) {
        engine::Log::Error("Memory cannot be less than zero");
        return;
    }
    MemoryThreshold = memoryMb;
}

void QualityController::AddQualityPreset(const QualityPreset& qualityPreset) {
    // Equality compares every field, so presets that share a name but differ in threshold are both
    // kept.
    if (std::find(_qualityPresets.begin(), _qualityPresets.end(), qualityPreset) ==
        _qualityPresets.end())
        _qualityPresets.push_back(qualityPreset);
}

const QualityPreset* QualityController::AutoDetectQualityPreset(std::int32_t memoryMb) const {
    const QualityPreset* best = nullptr;
    for (const auto& preset : _qualityPresets) {
        // With thresholds 0, 1024 and 3000, a memory of 2048 picks 1024. On a tie the preset added
        // first wins.
        if (preset.MemoryThreshold <= memoryMb &&
            (best == nullptr || preset.MemoryThreshold > best->MemoryThreshold))
            best = &preset;
    }
    // Points into the vector, so a later AddQualityPreset may invalidate it.
    return best;
}

const QualityPreset* QualityController::AutoDetectQualityPreset() const {
    return AutoDetectQualityPreset(engine::DeviceBridge::SystemMemoryMb());
}

}  // namespace Rook::Devices
