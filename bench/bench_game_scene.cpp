// Cost of one frame of the game scene with a level playing: the whole game started from its
// content (boot scene, services on the offline stand-ins, the change to the game scene), level 1
// spawned and waiting for its tap, the gameplay screen showing; one Engine::Step per iteration.
// Budget: at most 170 us a frame and at most 3x the bare loop over the same Update calls
// (BM_GameSceneBareUpdates).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdk/DesktopServices.h"
#include "game/scene/GameScene.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

std::filesystem::path ContentDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

class LiveGame {
  public:
    LiveGame() {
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
