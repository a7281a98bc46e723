// The trickbox executable. For now it boots the engine headless and steps a short scripted run
// of a sandbox scene, then prints a one-line summary.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/CommandLine.h"

using namespace engine;

namespace {

struct RunStats {
    int updates = 0;
    int routinesFinished = 0;
    int tasksFinished = 0;
};
RunStats g_stats;

class Spinner : public Behaviour {
  public:
    void Update() override {
        transform().SetLocalEulerAngles(
            {0.f, 0.f, transform().localEulerAngles().z + 90.f * Time::deltaTime()});
        ++g_stats.updates;
    }
};

class Blinker : public Behaviour {
  public:
    void Start() override { StartCoroutine(Blink()); }

  private:
    Routine Blink() {
        for (int i = 0; i < 3; ++i) {
            co_yield WaitForSeconds(0.25f);
            gameObject().transform().SetLocalScale(i % 2 == 0 ? Vec3{1.2f, 1.2f, 1.f}
                                                              : Vec3::one());
        }
        ++g_stats.routinesFinished;
    }
};

Routine Countdown(int frames) {
    for (int i = 0; i < frames; ++i)
        co_yield nullptr;
    ++g_stats.routinesFinished;
}

Task<> Sequence() {
    co_await NextFrame();
    co_await Delay(500);
    co_await WaitUntil([] { return Time::frameCount() >= 40; });
    ++g_stats.tasksFinished;
}

void BuildSandbox(Scene&) {
    auto root = GameObject::Create("Sandbox");
    for (int i = 0; i < 3; ++i) {
        auto child = GameObject::Create("Spinner" + std::to_string(i), &root->transform());
        child->transform().SetLocalPosition({static_cast<float>(i) - 1.f, 0.f, 0.f});
        child->AddComponent<Spinner>();
    }
    GameObject::Create("Blinker", &root->transform())->AddComponent<Blinker>();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = host::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trickbox: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const auto& opt = parsed.options;
    if (opt.help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return 0;
    }

    Engine engine;
    if (!opt.dataDir.empty())
        Application::SetPersistentDataPath(opt.dataDir);
    Application::SetDebugBuild(opt.debug);
    if (opt.seed)
        Random::InitState(*opt.seed);

    SceneManager::RegisterScene("Sandbox", BuildSandbox);
    SceneManager::LoadScene("Sandbox");
    Timing::RunCoroutine(Countdown(30), "countdown");
    Sequence().Forget();

    const int frames = opt.frames > 0 ? opt.frames : 120;
    engine.Step(frames, opt.dt);

    int objects = 0;
    for (GameObject* root : GameObject::AllRoots()) {
        objects += 1 + static_cast<int>(root->GetComponentsInChildren<Transform>(true).size()) - 1;
    }
    std::printf(
        "trickbox: headless run of %d frames (%.2f s game time): %d objects, %d updates, "
        "%d routines and %d tasks finished\n",
        frames, Time::time(), objects, g_stats.updates, g_stats.routinesFinished,
        g_stats.tasksFinished);
    return 0;
}
