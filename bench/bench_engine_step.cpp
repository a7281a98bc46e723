// Cost of one engine frame: with many active components, with many pending WaitUntil waits, and
// with many running routines; plus the bare loop over the same Update calls for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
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

void BM_StepActiveComponents(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    // Must be a multiple of ten: integer division makes n / 10 objects below, while both reported
    // figures use n itself. 10,000 gives 1,000 objects of ten.
    const int n = static_cast<int>(state.range(0));
    // 10 components per object, like a busy level.
    for (int i = 0; i < n / 10; ++i) {
        auto go = GameObject::Create("o");
        for (int k = 0; k < 10; ++k)
            go->AddComponent<Spinner>();
    }
    // Runs once before the timed loop, so that starting the new components is not charged to the
    // first measured frame.
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
    // Inverting the rate leaves seconds per component: a 20 us frame over 10,000 components is 2
    // ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepActiveComponents)->Arg(10000);

// The same Update calls without the engine around them.
void BM_BareUpdateLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Spinner>> items;
    // The calls are made through base pointers; `items` owns the objects, which stay put on the
    // heap while the vectors grow.
    std::vector<Behaviour*> list;
    for (int i = 0; i < n; ++i) {
        items.push_back(std::make_unique<Spinner>());
        list.push_back(items.back().get());
    }
    for (auto _ : state) {
        for (Behaviour* b : list)
            b->Update();
        // Makes the writes to `angle` count as observed, so the optimiser cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareUpdateLoop)->Arg(10000);

Task<> WaitForFlag(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

void BM_StepPendingWaitUntil(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    bool flag = false;
    for (int i = 0; i < n; ++i)
        WaitForFlag(&flag).Forget();
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
    // `flag` is declared after `engine` and so dies first; the waits hold its address, so they get
    // a step to see it true while it still exists.
    flag = true;
    engine.Step(1.f / 60.f);
}
BENCHMARK(BM_StepPendingWaitUntil)->Arg(10000);

// Without the yield the first resume would never return. With it the routine hands control back on
// each pass and never ends, so the number running stays n throughout.
Routine Forever() {
    for (;;)
        co_yield nullptr;
}

void BM_StepRunningRoutines(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Timing::RunCoroutine(Forever());
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepRunningRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
