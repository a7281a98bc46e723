#include "tests/framework/FrameworkTest.h"

#include "data/localization/ILocalizationService.h"
#include "framework/audio/IAudioService.h"
#include "framework/messaging/Messenger.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"

namespace trickbox::testing {

void FrameworkTest::SetUp() {
    EngineTest::SetUp();
    engine::AudioManager::Reset();
    engine::VibrationPlugin::Reset();
    engine::DeviceVibration::Reset();
    audio_ = std::make_shared<engine::RecordingAudioBackend>();
    plugin_ = std::make_shared<engine::RecordingVibrationBackend>();
    device_ = std::make_shared<engine::RecordingVibrationBackend>();
    engine::AudioManager::SetBackend(audio_);
    engine::VibrationPlugin::SetBackend(plugin_);
    engine::DeviceVibration::SetBackend(device_);
    Rook::EventSystem::Messenger::Cleanup(true);
}

void FrameworkTest::TearDown() {
    using Rook::Services::ServiceLocator;
    ServiceLocator::RemoveService<AudioService::IAudioService>();
    ServiceLocator::RemoveService<VibrationService::IVibrationService>();
    ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    ServiceLocator::RemoveService<Rook::Localization::ILocalizationService>();
    Rook::EventSystem::Messenger::Cleanup(true);
    EngineTest::TearDown();
    engine::AudioManager::Reset();
    engine::VibrationPlugin::Reset();
    engine::DeviceVibration::Reset();
}

}  // namespace trickbox::testing
