/*
 * Forwards vibrate requests to the static plug-in while enabled_ is true, and lets cancelling and
 * the capability query through regardless.
 */
#include "framework/vibration/NativeVibration.h"

#include "engine/device/Vibration.h"

namespace VibrationService {

using engine::VibrationPlugin;

NativeVibration::NativeVibration() {
    VibrationPlugin::Init();
}

void NativeVibration::Play(std::int64_t duration) {
    if (enabled_)
        VibrationPlugin::Vibrate(duration);
}

void NativeVibration::PlayLoopDefault() {
    if (enabled_)
        VibrationPlugin::Vibrate();
}

void NativeVibration::PlayLoopStrong() {
    if (enabled_)
        VibrationPlugin::VibratePeek();
}

void NativeVibration::PlayLoopWeak() {
    if (enabled_)
        VibrationPlugin::VibratePop();
}

void NativeVibration::Stop() {
    VibrationPlugin::Cancel();
}

bool NativeVibration::HasVibrator() {
    return VibrationPlugin::HasVibrator();
}

void NativeVibration::SetEnable(bool enable) {
    // Sets the flag and cancels nothing, so a vibration already running needs Stop to end it
    // early.
    enabled_ = enable;
}

}  // namespace VibrationService
