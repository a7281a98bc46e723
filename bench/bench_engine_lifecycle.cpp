// Cost of destroying a live tree and of tearing an engine down. Destroying a 400-component tree
// that was made before 0, 1 or 16 other such trees (so its behaviours sit at the front of the
// frame's lists, ahead of everything the others added) is read against copying the same tree
// (BM_CloneTree400) in the same engine: the destroy must not grow with what else is alive. Engine teardown with
// 10,000 behaviours is read against freeing as many plain heap objects (BM_FreePlainObjects).
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
  public:
    float angle = 0.f;
    void Update() override { angle += 0.5f; }
};

class Idle : public Behaviour {};

// 100 objects in groups of ten under one root, each with its transform, a spinner, an idle
// behaviour and one more spinner: 400 components.
Ref<GameObject> MakeTree() {
    auto root = GameObject::Create("tree");
    for (int g = 0; g < 10; ++g) {
        auto group = GameObject::Create("group", &root->transform());
        group->AddComponent<Spinner>();
        group->AddComponent<Idle>();
        group->AddComponent<Spinner>();
        for (int l = 0; l < 9; ++l) {
            auto leaf = GameObject::Create("leaf", &group->transform());
            leaf->AddComponent<Spinner>();
            leaf->AddComponent<Idle>();
            leaf->AddComponent<Spinner>();
        }
    }
    return root;
}

// The trees alive are kept oldest first; each iteration destroys the oldest (made before all the
// others) and, untimed, makes a new one at the end, so the count stays the same.
void BM_DestroyTree400(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    std::deque<Ref<GameObject>> trees;
    for (int i = 0; i <= state.range(0); ++i)
        trees.push_back(MakeTree());
    engine.Step(1.f / 60.f);
    for (auto _ : state) {
        Object::DestroyImmediate(trees.front().get());
        state.PauseTiming();
        trees.pop_front();
        trees.push_back(MakeTree());
        engine.Step(1.f / 60.f);  // the new tree starts, as a live one has
        state.ResumeTiming();
    }
    state.counters["other_trees"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DestroyTree400)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The baseline: copying the same tree into the same engine.
void BM_CloneTree400(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    std::vector<Ref<GameObject>> others;
    for (int i = 0; i < state.range(0); ++i)
        others.push_back(MakeTree());
    auto live = MakeTree();
    engine.Step(1.f / 60.f);
    for (auto _ : state) {
        auto copy = Instantiate(*live);
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        Object::DestroyImmediate(copy.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneTree400)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

// An engine holding 10,000 behaviours (1,000 objects of ten) goes away.
void BM_EngineTeardown10000(benchmark::State& state) {
    Log::SetConsole(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Engine> engine;
        engine.emplace();
        for (int i = 0; i < 1000; ++i) {
            auto go = GameObject::Create("o");
            for (int k = 0; k < 10; ++k)
                go->AddComponent<Spinner>();
        }
        engine->Step(1.f / 60.f);
        state.ResumeTiming();
        engine.reset();
    }
}
BENCHMARK(BM_EngineTeardown10000)->Unit(benchmark::kMillisecond);

// The baseline: freeing 11,000 plain heap objects of the same sizes.
void BM_FreePlainObjects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Spinner>> items;
        for (int i = 0; i < 11000; ++i)
            items.push_back(std::make_unique<Spinner>());
        state.ResumeTiming();
        items.clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FreePlainObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
