/*
 * Extends the engine fixture with recording back ends for audio and both kinds of vibration, so
 * tests can inspect what was requested of them.
 */
#include "tests/framework/FrameworkTest.h"

namespace trickbox::testing {

void FrameworkTest::SetUp() {
    EngineTest::SetUp();
    // New recorders for each test, so no records carry over.
    audio_ = std::make_shared<engine::RecordingAudioBackend>();
    plugin_ = std::make_shared<engine::RecordingVibrationBackend>();
    device_ = std::make_shared<engine::RecordingVibrationBackend>();
    engine::AudioManager::SetBackend(audio_);
    engine::VibrationPlugin::SetBackend(plugin_);
    engine::DeviceVibration::SetBackend(device_);
}

void FrameworkTest::TearDown() {
    EngineTest::TearDown();
}

}  // namespace trickbox::testing
