// Cost of the task library: one task created, awaited and finished, and task phases over many
// pending waits.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Time.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;

Task<int> Instant(int v) {
    co_return v;
}

Task<int> PlusOne(Task<int> input) {
    co_return co_await input + 1;
}

// The whole loop runs inside one coroutine, so each iteration is exactly one child task:
// created, awaited (already complete: no suspension) and finished.
Task<> AwaitInstantChildren(benchmark::State& state) {
    for (auto _ : state) {
        int v = co_await Instant(1);
        benchmark::DoNotOptimize(v);
    }
}

void BM_TaskInstant(benchmark::State& state) {
    engine::async::Reset();
    AwaitInstantChildren(state).Result();
    engine::async::Reset();
}
BENCHMARK(BM_TaskInstant);

// A task that suspends on a completion source and is finished through it: the task is created,
// suspends awaiting, is resumed by SetResult and finishes inside that call.
void BM_TaskPending(benchmark::State& state) {
    engine::async::Reset();
    for (auto _ : state) {
        TaskCompletionSource<int> source;
        Task<int> task = PlusOne(source.Task());
        source.SetResult(1);
        benchmark::DoNotOptimize(task.Result());
    }
    engine::async::Reset();
}
BENCHMARK(BM_TaskPending);

// One task phase polling 10,000 pending WaitUntil waits (none completes).
void BM_TaskPhaseWaitUntil(benchmark::State& state) {
    engine::async::Reset();
    engine::Time::Reset();
    const auto waits = static_cast<int>(state.range(0));
    bool ready = false;
    std::vector<Task<>> tasks;
    tasks.reserve(static_cast<std::size_t>(waits));
    for (int i = 0; i < waits; ++i)
        tasks.push_back(engine::WaitUntil([&ready] { return ready; }));
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60.f);
        engine::async::RunTaskPhase();
    }
    if (engine::async::PendingTaskWaits() != static_cast<std::size_t>(waits)) {
        state.SkipWithError("waits were lost");
    }
    state.SetItemsProcessed(state.iterations() * waits);
    tasks.clear();
    engine::async::Reset();
}
BENCHMARK(BM_TaskPhaseWaitUntil)->Arg(10'000);

// One task phase resuming 10,000 coroutines that each await the next frame again.
Task<> EveryFrame(const bool* stop) {
    while (!*stop)
        co_await engine::NextFrame();
}

void BM_TaskPhaseNextFrame(benchmark::State& state) {
    engine::async::Reset();
    engine::Time::Reset();
    const auto count = static_cast<int>(state.range(0));
    bool stop = false;
    for (int i = 0; i < count; ++i)
        EveryFrame(&stop).Forget();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60.f);
        engine::async::RunTaskPhase();
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::async::Reset();
}
BENCHMARK(BM_TaskPhaseNextFrame)->Arg(10'000);

}  // namespace

BENCHMARK_MAIN();
