// The audio and vibration services over the engine's audio manager and vibration plug-in, and
// EventVibration on buttons and toggles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/device/Vibration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AudioManagerService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/EventVibration.h"
#include "framework/vibration/NativeVibration.h"
#include "tests/framework/FrameworkTest.h"

using engine::AudioManager;
using engine::RecordingAudioBackend;
using engine::VibrationKind;
using Rec = engine::RecordingVibrationBackend::Record;
using V = std::vector<Rec>;

namespace {

// Two sounds on two buses with different volumes, so a change that reaches the wrong bus is
// visible. The member audio is the service under test; audio_ from the base fixture is the back
// end that records what arrives.
class AudioServiceTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The arguments used here are the name, the bus and the designed volume, which the played
        // volume is built from.
        AudioManager::AddSound({"SFX_Found", "SFX", 0.5f, {}});
        AudioManager::AddSound({"Theme", "Music", 0.8f, {}});
    }
    AudioService::AudioManagerService audio;
};

TEST_F(AudioServiceTest, VolumesPassThroughUnchangedToTheirOwnBus) {
    // 100 lies far outside the usual 0 to 1 and must come back as 100: the service neither clamps
    // nor rescales.
    audio.SetSoundVol(100.f);
    EXPECT_EQ(audio.SoundVol(), 100.f);
    EXPECT_EQ(AudioManager::GetBusVolume("SFX"), 100.f);
    EXPECT_EQ(audio.MusicVol(), 1.f);

    audio.SetMusicVol(0.f);
    EXPECT_EQ(audio.MusicVol(), 0.f);
    EXPECT_EQ(audio.SoundVol(), 100.f);
}

TEST_F(AudioServiceTest, MutingMusicSilencesOnlyTheMusicThatPlays) {
    audio.PlaySound("Theme");
    audio.PlaySound("SFX_Found");
    // Drops the records of the two starts, so that what follows comes from the volume change
    // alone.
    audio_->Clear();
    audio.SetMusicVol(0.f);
    auto changes = audio_->Of(RecordingAudioBackend::Kind::SetVolume);
    // Both sounds are playing, yet only one change is sent: the effect is on the other bus and is
    // not touched.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sound, "Theme");
    EXPECT_EQ(changes[0].volume, 0.f);

    audio.SetMusicVol(1.f);
    // The bus volume 1 times the designed 0.8 gives 0.8, so muting did not overwrite the designed
    // volume.
    EXPECT_FLOAT_EQ(audio_->Of(RecordingAudioBackend::Kind::SetVolume).back().volume, 0.8f);
}

TEST_F(AudioServiceTest, PlaysOnceAndStopsEveryInstance) {
    audio.PlaySound("SFX_Found");
    audio.PlaySound("SFX_Found");
    audio.PlaySound("Theme");
    // Playing a sound that already plays adds an instance and does not restart the first one.
    EXPECT_EQ(AudioManager::PlayingCount("SFX_Found"), 2);
    auto starts = audio_->Of(RecordingAudioBackend::Kind::Start);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].volume, 0.5f);  // the designed volume: the play adds no factor

    audio.StopSound("SFX_Found");
    EXPECT_EQ(AudioManager::PlayingCount("SFX_Found"), 0);
    EXPECT_EQ(AudioManager::PlayingCount("Theme"), 1);
    // One Stop for each of the two instances, and none for the theme.
    EXPECT_EQ(audio_->Of(RecordingAudioBackend::Kind::Stop).size(), 2u);
}

TEST_F(AudioServiceTest, AnUnknownSoundIsTheAudioManagersWarning) {
    audio.PlaySound("SFX_Nope");
    EXPECT_TRUE(log_->Contains(engine::LogType::Warning, "SFX_Nope"));
    // The back end is told of the unknown name, but no Start follows.
    EXPECT_EQ(audio_->Of(RecordingAudioBackend::Kind::UnknownSound).size(), 1u);
    EXPECT_TRUE(audio_->Of(RecordingAudioBackend::Kind::Start).empty());
}

// Tests build the service themselves through Make. The EventVibration test does not use it,
// because it needs a shared service to hand to the service locator.
class VibrationServiceTest : public trickbox::testing::FrameworkTest {
  protected:
    // The reference is valid for as long as the member holds this object; a second call would
    // destroy the first service.
    VibrationService::NativeVibration& Make() {
        vibration = std::make_unique<VibrationService::NativeVibration>();
        return *vibration;
    }
    std::unique_ptr<VibrationService::NativeVibration> vibration;
};

// The lambdas in the table capture nothing, so they convert to a plain function pointer.
struct VibrateCase {
    const char* name;
    void (*call)(VibrationService::IVibrationService&);
    Rec expected;
};

// Only Play takes its strength from the caller. The other three have fixed records, for example
// Peek with 100 for the strong loop, and the default pattern carries 0 since it has no duration.
const VibrateCase kVibrateCases[] = {
    {"Play",
     [](VibrationService::IVibrationService& v) { v.Play(100); },
     {VibrationKind::Duration, 100}},
    {"PlayLoopDefault",
     [](VibrationService::IVibrationService& v) { v.PlayLoopDefault(); },
     {VibrationKind::DefaultPattern, 0}},
    {"PlayLoopStrong",
     [](VibrationService::IVibrationService& v) { v.PlayLoopStrong(); },
     {VibrationKind::Peek, 100}},
    {"PlayLoopWeak",
     [](VibrationService::IVibrationService& v) { v.PlayLoopWeak(); },
     {VibrationKind::Pop, 50}},
};

TEST_F(VibrationServiceTest, ANewServiceIsEnabledAndTheSwitchSilencesOnlyTheVibrations) {
    auto& v = Make();
    EXPECT_TRUE(engine::VibrationPlugin::initialized());
    for (const auto& c : kVibrateCases) {
        SCOPED_TRACE(c.name);
        plugin_->Clear();
        c.call(v);
        EXPECT_EQ(plugin_->records(), V{c.expected});

        // Switched off, the call must not reach the plug-in at all, so an empty record is expected
        // and not one with a zero duration.
        v.SetEnable(false);
        plugin_->Clear();
        c.call(v);
        EXPECT_TRUE(plugin_->records().empty());

        v.SetEnable(true);
        c.call(v);
        // Exactly one record: the call made while switched off was dropped and is not replayed
        // when the switch goes on again.
        EXPECT_EQ(plugin_->records(), V{c.expected});
    }
    // The silenced calls must not log either, so the log is compared as a whole and not just for
    // errors.
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

TEST_F(VibrationServiceTest, StopAndHasVibratorWorkWhileSwitchedOff) {
    auto& v = Make();
    v.SetEnable(false);
    v.Stop();
    // Cancel gets through although the service is off, so a vibration started before the switch
    // can still be ended.
    EXPECT_EQ(plugin_->records(), (V{{VibrationKind::Cancel, 0}}));
    EXPECT_TRUE(v.HasVibrator());
    // The second answer follows the plug-in's new state, so the result is asked for on each call
    // and not remembered.
    plugin_->SetHasVibrator(false);
    EXPECT_FALSE(v.HasVibrator());
}

TEST_F(VibrationServiceTest, EventVibrationVibratesOnClicksAndOnTogglesTurningOn) {
    auto service = std::make_shared<VibrationService::NativeVibration>();
    Rook::Services::ServiceLocator::Register<VibrationService::IVibrationService>(service);

    auto go = engine::GameObject::Create("switch");
    auto button = go->AddComponent<engine::Button>();
    auto toggle = go->AddComponent<engine::Toggle>();
    auto ev = go->AddComponent<VibrationService::EventVibration>();
    ev->timeMs = 30;

    button->Press();  // before its first frame: nothing listens yet
    EXPECT_TRUE(plugin_->records().empty());
    // The listeners are attached during the component's first frame, which is why the press above
    // was not heard.
    Step();

    button->Press();
    toggle->Press();        // on -> off: still
    toggle->Press();        // off -> on
    toggle->SetIsOn(true);  // no change: no event
    // Four actions give two records of 30 ms: the button press and the toggle going from off to
    // on.
    EXPECT_EQ(plugin_->records(),
              (V{{VibrationKind::Duration, 30}, {VibrationKind::Duration, 30}}));

    service->SetEnable(false);
    button->Press();
    // The listener is still attached; the service's switch stops the vibration. That is why no new
    // frame is needed after switching back on below.
    EXPECT_EQ(plugin_->records().size(), 2u);

    // A button that is not interactable raises no click.
    service->SetEnable(true);
    button->interactable = false;
    button->Press();
    EXPECT_EQ(plugin_->records().size(), 2u);
}

TEST_F(VibrationServiceTest, EventVibrationWithoutAServiceLogsAnErrorAndStaysStill) {
    // Nothing is registered in this test, so the component's lookup in its first frame finds no
    // service.
    auto go = engine::GameObject::Create("button");
    auto button = go->AddComponent<engine::Button>();
    go->AddComponent<VibrationService::EventVibration>();
    Step();
    EXPECT_TRUE(
        log_->Contains(engine::LogType::Error, "EventVibration: no IVibrationService registered"));
    // The failed lookup must leave a component whose button can still be pressed without a null
    // service being used.
    EXPECT_NO_THROW(button->Press());
    EXPECT_TRUE(plugin_->records().empty());
}

}  // namespace
