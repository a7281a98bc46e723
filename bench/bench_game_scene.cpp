// Cost of one frame of the game scene with a level playing: the whole game started from its
// content (boot scene, services on the offline stand-ins, the change to the game scene), level 1
// spawned and waiting for its tap, the gameplay screen showing; one Engine::Step per iteration,
// without input (BM_GameSceneFrame) and with a whole tap every frame on a spot of the level that
// is not the answer (BM_GameSceneFrameWithTap: two fingers take turns, so each frame one goes
// down and the other lifts). Budget: at most 170 us a frame; read against the bare loop over
// the same Update calls (BM_GameSceneBareUpdates).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "engine/sdk/DesktopServices.h"
#include "game/scene/GameScene.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

std::filesystem::path ContentDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// Plays each voice for its clip's length of real time, as a device does, and forgets it then. (The
// recording back end keeps every voice playing until stopped, so a click a frame would make each
// later frame slower and the figure would depend on the run's length.)
class DeviceLikeAudio : public AudioBackend {
  public:
    void Start(VoiceId voice, const SoundDef&, const SoundClip& clip, float) override {
        const double now = Time::unscaledTime();
        std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
        voices_.push_back({voice, now + clip.seconds});
    }
    void SetVolume(VoiceId, float) override {}
    void Stop(VoiceId voice) override {
        std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    }
    bool IsPlaying(VoiceId voice) const override {
        for (const Voice& v : voices_) {
            if (v.id == voice)
                return Time::unscaledTime() < v.end;
        }
        return false;
    }

  private:
    struct Voice {
        VoiceId id;
        double end;
    };
    std::vector<Voice> voices_;
};

class LiveGame {
  public:
    LiveGame() {
        AudioManager::SetBackend(std::make_shared<DeviceLikeAudio>());
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trickbox-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        dataDir_ = pattern;
        Application::SetPersistentDataPath(dataDir_);
        Screen::SetSize(1080, 1920);
        if (!content::Mount(ContentDir().string()))
            throw std::runtime_error("content does not mount");
        sdk::InstallDesktopServices((ContentDir() / "settings" / "services.offline.json").string());
        SceneManager::LoadScene("Boot");
        for (int i = 0; i < 3000 && !Playing(); ++i)
            engine_.Step(kDt);
        if (!Playing())
            throw std::runtime_error("the game scene did not start a level");
        engine_.Step(60, kDt);
    }
    ~LiveGame() { std::filesystem::remove_all(dataDir_); }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    Engine& engine() { return engine_; }
    static bool Playing() {
        auto scene = GameObject::FindObjectOfType<Game::GameScene>();
        return scene && scene->LevelRoot();
    }
    std::vector<Behaviour*> UpdatedBehaviours() const {
        std::vector<Behaviour*> out;
        for (const auto& b : GameObject::FindObjectsOfType<Behaviour>()) {
            if (b->isActiveAndEnabled() && b->started())
                out.push_back(b.get());
        }
        return out;
    }

  private:
    std::string dataDir_;
    Engine engine_;
};

void BM_GameSceneFrame(benchmark::State& state) {
    Log::SetConsole(false);
    LiveGame game;
    for (auto _ : state)
        game.engine().Step(kDt);
    if (!LiveGame::Playing())
        state.SkipWithError("the level stopped playing");
    state.counters["updated_behaviours"] = static_cast<double>(game.UpdatedBehaviours().size());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_GameSceneFrameWithTap(benchmark::State& state) {
    Log::SetConsole(false);
    LiveGame game;
    // The middle of the screen: between the level's items, away from the odd one and the
    // gameplay screen's buttons.
    const Vec2 spot{540.f, 960.f};
    std::int64_t taps = 0;
    auto counting = Touch::fingerTap().Add([&taps](const Finger&) { ++taps; });
    Touch::Inject(0, spot, true);
    game.engine().Step(kDt);
    int finger = 0;
    for (auto _ : state) {
        Touch::Inject(finger, spot, false);
        finger = 1 - finger;
        Touch::Inject(finger, spot, true);
        game.engine().Step(kDt);
    }
    if (!LiveGame::Playing())
        state.SkipWithError("the level stopped playing");
    else if (taps != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a frame went without its tap");
}
BENCHMARK(BM_GameSceneFrameWithTap)->Unit(benchmark::kMicrosecond);

void BM_GameSceneBareUpdates(benchmark::State& state) {
    Log::SetConsole(false);
    LiveGame game;
    const std::vector<Behaviour*> behaviours = game.UpdatedBehaviours();
    for (auto _ : state) {
        for (Behaviour* b : behaviours)
            b->Update();
        benchmark::ClobberMemory();
    }
    state.counters["updated_behaviours"] = static_cast<double>(behaviours.size());
}
BENCHMARK(BM_GameSceneBareUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
