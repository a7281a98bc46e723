#include "engine/async/MainThreadQueue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/async/AsyncInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    // Set with the first action posted since the queue last ran, so an empty queue is seen
    // without taking the lock. (A post racing with the check waits for the next frame.)
    std::atomic<bool> pending{false};
};

PostQueue& Queue() {
    static PostQueue queue;
    return queue;
}

std::vector<std::function<void()>> TakeAll() {
    std::vector<std::function<void()>> taken;
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    taken.swap(queue.actions);
    queue.pending.store(false, std::memory_order_relaxed);
    return taken;
}

// Actions held back by real time, in the order they were handed over (main thread only).
struct Timer {
    double due = 0.0;        // Time::unscaledTime() from which it may run
    std::int64_t frame = 0;  // the frame it was handed over in: it runs in a later one
    std::function<void()> action;
};

struct Timers {
    std::vector<Timer> items;
    double earliest = std::numeric_limits<double>::infinity();
};

Timers& PendingTimers() {
    static Timers timers;
    return timers;
}

bool Due(const Timer& t, double now, std::int64_t frame) {
    return now >= t.due && frame > t.frame;
}

// The timers due now, taken out of the list in their order.
std::vector<std::function<void()>> TakeDueTimers() {
    std::vector<std::function<void()>> due;
    Timers& timers = PendingTimers();
    const double now = Time::unscaledTime();
    if (timers.items.empty() || now < timers.earliest)
        return due;
    const std::int64_t frame = Time::frameCount();
    double earliest = std::numeric_limits<double>::infinity();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers.items.size(); ++i) {
        Timer& t = timers.items[i];
        if (Due(t, now, frame)) {
            due.push_back(std::move(t.action));
            continue;
        }
        earliest = std::min(earliest, t.due);
        if (kept != i)
            timers.items[kept] = std::move(t);
        ++kept;
    }
    timers.items.resize(kept);
    timers.earliest = earliest;
    return due;
}

void RunAll(std::vector<std::function<void()>>& actions, std::uint64_t generation) {
    for (auto& action : actions) {
        if (detail::ShutdownGeneration() != generation)
            return;  // an action tore the engine down
        try {
            action();
        } catch (...) {
            Log::CurrentException();
        }
    }
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action)
        return;
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.actions.push_back(std::move(action));
    queue.pending.store(true, std::memory_order_release);
}

void MainThreadQueue::PostAfterRealtime(double seconds, std::function<void()> action) {
    if (!action)
        return;
    Timers& timers = PendingTimers();
    const double due = Time::unscaledTime() + (std::isnan(seconds) ? 0.0 : seconds);
    timers.items.push_back({due, Time::frameCount(), std::move(action)});
    timers.earliest = std::min(timers.earliest, due);
}

namespace detail {

void RunPostedActions() {
    PostQueue& queue = Queue();
    const bool posted = queue.pending.load(std::memory_order_acquire);
    // Both lists are taken before anything runs: what the actions post or hold back waits for
    // a later frame.
    auto timed = TakeDueTimers();
    if (!posted && timed.empty())
        return;
    auto actions = posted ? TakeAll() : std::vector<std::function<void()>>{};
    const std::uint64_t generation = ShutdownGeneration();
    RunAll(timed, generation);
    RunAll(actions, generation);
}

std::size_t ClearPostedActions() {
    auto actions = TakeAll();  // destroyed outside the lock
    auto timers = std::move(PendingTimers().items);
    PendingTimers() = Timers{};
    return actions.size() + timers.size();
}

}  // namespace detail

}  // namespace engine
