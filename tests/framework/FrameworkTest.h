#pragma once
// Fixture of the framework tests: a fresh engine, and the framework's process-wide state (the
// service locator's entries these tests use, the messenger's tables, the audio manager and the
// vibration back ends) back to its start state around each test.
#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/device/Vibration.h"
#include "tests/support/EngineFixture.h"

namespace trickbox::testing {

class FrameworkTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<engine::RecordingAudioBackend> audio_;
    std::shared_ptr<engine::RecordingVibrationBackend> plugin_;
    std::shared_ptr<engine::RecordingVibrationBackend> device_;
};

}  // namespace trickbox::testing
