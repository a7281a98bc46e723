/*
 * Routes vibration requests to two separate back ends, one for the plug-in and one for the
 * device's own call. The plug-in's vibrate and cancel calls pass through ReadyToVibrate, which
 * stops them until Init has run, and then through Send. DeviceVibration has no such gate. Both
 * start with a recording back end and return to a new one on Reset, so neither pointer is ever
 * null.
 */
#include "engine/device/Vibration.h"

#include <utility>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
const ResetWithEngine kResetPluginVibration(&VibrationPlugin::Reset);
const ResetWithEngine kResetDeviceVibration(&DeviceVibration::Reset);
}  // namespace

namespace {

struct PluginState {
    bool initialized = false;
    std::shared_ptr<VibrationBackend> backend = std::make_shared<RecordingVibrationBackend>();
};

PluginState& Plugin() {
    static PluginState state;
    return state;
}

std::shared_ptr<VibrationBackend>& Device() {
    static std::shared_ptr<VibrationBackend> backend =
        std::make_shared<RecordingVibrationBackend>();
    return backend;
}

// Logs a warning on each refused call, not just on the first.
bool ReadyToVibrate() {
    if (Plugin().initialized)
        return true;
    Log::Warning("Vibration plug-in used before Init");
    return false;
}

void Send(VibrationKind kind, std::int64_t milliseconds) {
    // The local copy keeps the back end alive for the whole call, even if it installs another one
    // through SetBackend.
    auto backend = Plugin().backend;
    backend->Vibrate(kind, milliseconds);
}

}  // namespace

void VibrationPlugin::Init() {
    Plugin().initialized = true;
}

bool VibrationPlugin::initialized() {
    return Plugin().initialized;
}

void VibrationPlugin::Vibrate(std::int64_t milliseconds) {
    if (!ReadyToVibrate())
        return;
    if (milliseconds < 1) {
        Log::WarningFormat("Vibration of {} ms ignored", milliseconds);
        return;
    }
    Send(VibrationKind::Duration, milliseconds);
}

void VibrationPlugin::Vibrate() {
    if (ReadyToVibrate())
        Send(VibrationKind::DefaultPattern, 0);
}

void VibrationPlugin::VibratePop() {
    if (ReadyToVibrate())
        Send(VibrationKind::Pop, kPopMilliseconds);
}

void VibrationPlugin::VibratePeek() {
    if (ReadyToVibrate())
        Send(VibrationKind::Peek, kPeekMilliseconds);
}

void VibrationPlugin::Cancel() {
    if (ReadyToVibrate())
        Send(VibrationKind::Cancel, 0);
}

// Works before Init as well, since it only asks and starts nothing.
bool VibrationPlugin::HasVibrator() {
    return Plugin().backend->HasVibrator();
}

// A null pointer selects a new recording back end, which lets the other methods dereference
// without a test. References obtained earlier from backend() may dangle once the old one is
// released.
void VibrationPlugin::SetBackend(std::shared_ptr<VibrationBackend> backend) {
    Plugin().backend = backend ? std::move(backend) : std::make_shared<RecordingVibrationBackend>();
}

VibrationBackend& VibrationPlugin::backend() {
    return *Plugin().backend;
}

void VibrationPlugin::Reset() {
    Plugin() = PluginState{};
}

void DeviceVibration::Vibrate() {
    auto backend = Device();
    backend->Vibrate(VibrationKind::DefaultPattern, 0);
}

void DeviceVibration::SetBackend(std::shared_ptr<VibrationBackend> backend) {
    Device() = backend ? std::move(backend) : std::make_shared<RecordingVibrationBackend>();
}

VibrationBackend& DeviceVibration::backend() {
    return *Device();
}

void DeviceVibration::Reset() {
    Device() = std::make_shared<RecordingVibrationBackend>();
}

}  // namespace engine
