// Cost of one frame of a level: the tap/hold/swipe/shake level template copied into the scene with
// its timeline playing (waiting at its first mechanic), one Engine::Step per iteration. Budget:
// at most 170 us a frame and at most 3x the bare loop over the same Update calls
// (BM_LevelBareUpdates), with the process's resident memory in that state at most 60 MB (the
// VmRSS_MB counter).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "framework/audio/AudioManagerService.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/NativeVibration.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/mechanics/TapHold.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr const char* kLevelFile = "tap_hold_swipe_shake.json";

// The level's hold mechanic drives a skeleton that the template does not carry.
constexpr const char* kLid = R"({
  "name": "lid", "bones": [{"name": "root"}], "slots": [], "skins": [],
  "animations": [{"name": "open", "duration": 2.0}]
})";

std::string ReadLevelFile() {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::ifstream in(root / "content" / "levels" / kLevelFile);
    if (!in)
        throw std::runtime_error(std::string("cannot read content/levels/") + kLevelFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process's resident set (VmRSS) in bytes, or 0 when /proc cannot tell.
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;  // the line is in kB
    }
    return 0.0;
}

// A fresh engine with the level copied into its scene and its timeline playing, as the game
// scene has it: a main camera over a 1000 x 1000 screen, the audio and vibration services filed
// in the service locator, and the device vibration on a recording back end.
class LiveLevel {
  public:
    LiveLevel() {
        Screen::SetSize(1000, 1000);
        auto cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        Rook::Services::ServiceLocator::Register<VibrationService::IVibrationService>(
            std::make_shared<VibrationService::NativeVibration>());
        Rook::Services::ServiceLocator::Register<AudioService::IAudioService>(
            std::make_shared<AudioService::AudioManagerService>());
        DeviceVibration::SetBackend(std::make_shared<RecordingVibrationBackend>());

        std::string error;
        template_ = content::ReadTemplateText(ReadLevelFile(), kLevelFile, &error);
        if (!template_)
            throw std::runtime_error(error);
        level_ = Instantiate(*template_);
        auto hold = level_->transform()
                        .Find("Script/HoldTheHandle")
                        ->gameObject()
                        .GetComponent<VisualFlow::HoldToPlaySpineAnimation>();
        auto skeleton = GameObject::Create("lid")->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeletonData(SkeletonData::FromJson(kLid, "lid"));
        hold->skeletonAnimation = skeleton;

        play_ = level_->GetComponent<VisualFlow::Timeline>()->Play();
        engine_.Step(kDt);  // Start runs; the timeline waits at its first mechanic
        first_ = level_->transform()
                     .Find("Script/TapTheButton")
                     ->gameObject()
                     .GetComponent<VisualFlow::VisualAction>();
    }
    ~LiveLevel() {
        Log::RemoveSink(sink_);
        Rook::Services::ServiceLocator::RemoveService<VibrationService::IVibrationService>();
        Rook::Services::ServiceLocator::RemoveService<AudioService::IAudioService>();
    }
    LiveLevel(const LiveLevel&) = delete;
    LiveLevel& operator=(const LiveLevel&) = delete;

    Engine& engine() { return engine_; }
    // Still at the first mechanic, with nothing logged: the state every iteration measures.
    bool Steady() const { return first_->IsExecuting() && !play_.IsCompleted() && errors_ == 0; }

    // Every behaviour the frame's Update step calls, in no particular order.
    std::vector<Behaviour*> UpdatedBehaviours() const {
        std::vector<Behaviour*> out;
        for (const auto& b : GameObject::FindObjectsOfType<Behaviour>()) {
            if (b->isActiveAndEnabled() && b->started())
                out.push_back(b.get());
        }
        return out;
    }

  private:
    Engine engine_;  // first: everything below lives in its scene
    int errors_ = 0;
    std::uint64_t sink_ = Log::AddSink(
        [this](const LogEntry& e) { errors_ += e.type == LogType::Info ? 0 : 1; }, true);
    std::shared_ptr<ObjectTemplate> template_;
    Ref<GameObject> level_;
    Ref<VisualFlow::VisualAction> first_;
    Task<> play_;
};

void BM_LevelFrame(benchmark::State& state) {
    Log::SetConsole(false);
    LiveLevel level;
    for (auto _ : state)
        level.engine().Step(kDt);
    if (!level.Steady())
        state.SkipWithError("the level left its first mechanic or logged a warning or error");
    state.counters["VmRSS_MB"] = ResidentBytes() / (1024.0 * 1024.0);
    state.counters["updated_behaviours"] = static_cast<double>(level.UpdatedBehaviours().size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// The same Update calls on the same live components, without the frame around them.
void BM_LevelBareUpdates(benchmark::State& state) {
    Log::SetConsole(false);
    LiveLevel level;
    const std::vector<Behaviour*> behaviours = level.UpdatedBehaviours();
    for (auto _ : state) {
        for (Behaviour* b : behaviours)
            b->Update();
        benchmark::ClobberMemory();
    }
    if (!level.Steady())
        state.SkipWithError("the level left its first mechanic or logged a warning or error");
    state.counters["updated_behaviours"] = static_cast<double>(behaviours.size());
}
BENCHMARK(BM_LevelBareUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
