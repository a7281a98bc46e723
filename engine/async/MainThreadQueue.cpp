#include "engine/async/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/async/AsyncInternal.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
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
    return taken;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action)
        return;
    PostQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.actions.push_back(std::move(action));
}

namespace detail {

void RunPostedActions() {
    auto actions = TakeAll();
    const std::uint64_t generation = ShutdownGeneration();
    for (auto& action : actions) {
        try {
            action();
        } catch (...) {
            Log::CurrentException();
        }
        if (ShutdownGeneration() != generation)
            break;  // an action tore the engine down
    }
}

std::size_t ClearPostedActions() {
    auto actions = TakeAll();  // destroyed outside the lock
    return actions.size();
}

}  // namespace detail

}  // namespace engine
