// The audio manager: named sounds on buses, play-and-forget, stop every instance, unclamped bus
// factors with each playing sound's effective volume limited to [0, 1], and unknown names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "tests/support/EngineFixture.h"

using engine::AudioManager;
using engine::LogType;
using engine::RecordingAudioBackend;
using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Plays sounds through the static AudioManager into a recording backend, then reads back which
// voices started or stopped, at what volume, and what was warned about. Two sounds, each designed
// at 0.5, sit on different buses, so a test can change one bus or sound and see that the other
// stays as it was. Play returns a voice id that links a call on the manager to the backend's
// records, with 0 for a sound that did not start.
class AudioManagerTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears what an earlier test left in the static manager. It has to precede the backend
        // and the sounds, which belong to the new state.
        AudioManager::Reset();
        backend = std::make_shared<RecordingAudioBackend>();
        AudioManager::SetBackend(backend);
        AudioManager::AddSound({"Click", "SFX", 0.5f, {}});
        AudioManager::AddSound({"Theme", "Music", 0.5f, {}});
    }
    void TearDown() override {
        AudioManager::Reset();
        EngineTest::TearDown();
    }
    // Shared with the manager, so the test can still inspect the recording while the manager plays
    // into it.
    std::shared_ptr<RecordingAudioBackend> backend;
};

TEST_F(AudioManagerTest, TheTwoBusesExistFromTheStartAtTheDesignedVolume) {
    EXPECT_TRUE(AudioManager::HasBus("SFX"));
    EXPECT_TRUE(AudioManager::HasBus("Music"));
    EXPECT_EQ(AudioManager::GetBusVolume("SFX"), 1.f);
    EXPECT_EQ(AudioManager::GetBusVolume("Music"), 1.f);
}

// The effective volume is 0.5 * bus limited to [0, 1]: 1.5 gives 0.75, 100 gives 50 and so 1, and
// -2 gives -1 and so 0. NaN has to come out as 0.
struct VolumeCase {
    float bus;
    float effective;  // for a sound designed at 0.5
};

TEST_F(AudioManagerTest, TheBusFactorIsKeptAsGivenAndTheSoundVolumeLimitedToFull) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const VolumeCase cases[] = {
        {1.f, 0.5f}, {0.f, 0.f}, {1.5f, 0.75f}, {100.f, 1.f}, {-2.f, 0.f}, {nan, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus);
        backend->Clear();
        AudioManager::SetBusVolume("SFX", c.bus);
        float stored = AudioManager::GetBusVolume("SFX");
        // The bus keeps the raw factor, even out of range. NaN is unequal to itself, so that case
        // needs isnan on both sides.
        EXPECT_TRUE(stored == c.bus || (std::isnan(stored) && std::isnan(c.bus)));
        engine::VoiceId voice = AudioManager::Play("Click");
        ASSERT_NE(voice, 0u);
        ASSERT_NE(backend->VolumeOf(voice), nullptr);
        EXPECT_FLOAT_EQ(*backend->VolumeOf(voice), c.effective);
    }
}

TEST_F(AudioManagerTest, ABusChangeReachesThePlayingSoundsOfThatBusOnly) {
    engine::VoiceId click = AudioManager::Play("Click");
    engine::VoiceId theme = AudioManager::Play("Theme");
    AudioManager::SetBusVolume("Music", 0.f);
    EXPECT_EQ(*backend->VolumeOf(theme), 0.f);
    EXPECT_EQ(*backend->VolumeOf(click), 0.5f);

    // A sound that has played to its end is forgotten and not touched again.
    backend->Finish(theme);
    // Drops the volume change recorded above, so that the emptiness check sees only calls made
    // after the sound had finished.
    backend->Clear();
    AudioManager::SetBusVolume("Music", 1.f);
    EXPECT_TRUE(backend->Of(Kind::SetVolume).empty());
    EXPECT_EQ(AudioManager::PlayingCount("Theme"), 0);
}

TEST_F(AudioManagerTest, StopEndsEveryInstanceOfTheSoundAndNoOther) {
    engine::VoiceId a = AudioManager::Play("Click");
    engine::VoiceId b = AudioManager::Play("Click");
    engine::VoiceId theme = AudioManager::Play("Theme");
    EXPECT_EQ(AudioManager::PlayingCount("Click"), 2);
    AudioManager::Stop("Click");
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_FALSE(backend->IsPlaying(b));
    EXPECT_TRUE(backend->IsPlaying(theme));
    EXPECT_EQ(AudioManager::PlayingCount("Click"), 0);
}

TEST_F(AudioManagerTest, UnknownSoundsAndBusesAreWarnedRecordedAndOtherwiseIgnored) {
    // A sound may name a bus that does not exist; Play then refuses it with 0, just as it does an
    // unknown sound.
    AudioManager::AddSound({"Lost", "Voices", 1.f, {}});
    EXPECT_EQ(AudioManager::Play("Nope"), 0u);
    EXPECT_EQ(AudioManager::Play("Lost"), 0u);
    AudioManager::Stop("Nope");
    AudioManager::SetBusVolume("Voices", 0.5f);
    EXPECT_EQ(AudioManager::GetBusVolume("Voices"), 0.f);

    EXPECT_TRUE(backend->Of(Kind::Start).empty());
    // Both come from "Nope", once through Play and once through Stop.
    EXPECT_EQ(backend->Of(Kind::UnknownSound).size(), 2u);
    EXPECT_EQ(backend->Of(Kind::UnknownBus).size(), 3u);
    // 2 + 3: every recorded miss has its own warning, and repeats are not merged.
    EXPECT_EQ(log_->Count(LogType::Warning), 5u);
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Audio: unknown sound \"Nope\""));
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Audio: unknown bus \"Voices\""));
}

TEST_F(AudioManagerTest, EachPlayPicksOneOfTheSoundsVariations) {
    class ClipRecorder : public RecordingAudioBackend {
      public:
        void Start(engine::VoiceId voice, const engine::SoundDef& sound,
                   const engine::SoundClip& clip, float volume) override {
            files.push_back(clip.file);
            // Forwards to the base class so that the usual recording goes on beside the list of
            // files.
            RecordingAudioBackend::Start(voice, sound, clip, volume);
        }
        std::vector<std::string> files;
    };
    auto recorder = std::make_shared<ClipRecorder>();
    AudioManager::SetBackend(recorder);
    AudioManager::AddSound({"Pop", "SFX", 1.f, {{"a.wav"}, {"b.wav"}}});
    // If the two clips are drawn evenly and independently, the chance that one never appears in 40
    // plays is 2 * 0.5^40, about 2 in a trillion, so the checks below do not fail by bad luck.
    for (int i = 0; i < 40; ++i)
        AudioManager::Play("Pop");
    int a = static_cast<int>(std::count(recorder->files.begin(), recorder->files.end(), "a.wav"));
    int b = static_cast<int>(std::count(recorder->files.begin(), recorder->files.end(), "b.wav"));
    EXPECT_EQ(a + b, 40);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
}

}  // namespace
