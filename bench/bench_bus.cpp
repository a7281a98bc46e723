// Publish throughput of the asynchronous message bus with 1, 8 and 64 subscribers of one type,
// from one thread and from several threads publishing the same type at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bus/events/AsyncBusExtensions.h"
#include "bus/events/AsyncMessageBus.h"

namespace {

using Tavrin::IDisposable;
using Tavrin::Events::AsyncBus::AsyncMessageBus;
using Tavrin::Events::AsyncBus::AsyncSubscriberExtensions;

struct Ping {
    int value = 0;
};

struct Subscribed {
    explicit Subscribed(int count) {
        for (int i = 0; i < count; ++i) {
            subscriptions.push_back(AsyncSubscriberExtensions::Subscribe<Ping>(
                bus, [this](const Ping& ping) { sum += ping.value; }));
        }
    }
    AsyncMessageBus bus;
    std::vector<std::shared_ptr<IDisposable>> subscriptions;
    long sum = 0;  // written under the type's delivery lock
};

void BM_PublishAsync(benchmark::State& state) {
    Subscribed subscribed(static_cast<int>(state.range(0)));
    for (auto _ : state)
        subscribed.bus.PublishAsync(Ping{1}).Forget();
    benchmark::DoNotOptimize(subscribed.sum);
    state.SetItemsProcessed(state.iterations());
    state.counters["deliveries/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PublishAsync)->Arg(1)->Arg(8)->Arg(64);

// Every thread publishes the same type: deliveries take turns on the type's delivery lock.
Subscribed* g_shared = nullptr;

void BM_PublishAsyncSameTypeFromThreads(benchmark::State& state) {
    if (state.thread_index() == 0)
        g_shared = new Subscribed(static_cast<int>(state.range(0)));
    for (auto _ : state)
        g_shared->bus.PublishAsync(Ping{1}).Forget();
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete g_shared;
        g_shared = nullptr;
    }
}
BENCHMARK(BM_PublishAsyncSameTypeFromThreads)->Arg(8)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
