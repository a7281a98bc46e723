/*
 * Turns frame waits into tasks: the public calls fill a FrameWait record and queue it with a
 * shared task state, and RunTaskWaits polls the queue and completes the states of waits that are
 * done, cancelled or failed. Completing a state can resume a continuation at once, which may add
 * waits or shut the engine down. The phase therefore works on a list moved out of the queue and
 * compares the shutdown generation after each poll and each completion. The queue has no lock, so
 * its callers must share one thread.
 */
#include "engine/async/FrameWaits.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/async/AsyncInternal.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using VoidState = detail::TaskState<void>;

struct FrameWait {
    enum class Kind : std::uint8_t { Frame, Until, While, Delay };

    Kind kind = Kind::Frame;
    bool realtime = false;
    // Frame: the first frame it may complete in. Delay: the frame it was made in.
    std::int64_t frame = 0;
    double elapsed = 0.0;
    double duration = 0.0;
    std::function<bool()> predicate;
    CancellationToken token;
    std::shared_ptr<VoidState> state;
};

struct WaitQueue {
    std::vector<FrameWait> waits;
    std::vector<FrameWait> spare;  // keeps its capacity from frame to frame
    bool running = false;
};

WaitQueue& Queue() {
    static WaitQueue queue;
    return queue;
}

Task<> Failed(std::exception_ptr error) {
    auto state = std::make_shared<VoidState>();
    state->TryComplete(detail::TaskStatus::Faulted, std::move(error));
    return detail::TaskAccess::Make<void>(std::move(state));
}

Task<> Canceled() {
    auto state = std::make_shared<VoidState>();
    state->TryComplete(detail::TaskStatus::Canceled, detail::MakeCanceledError());
    return detail::TaskAccess::Make<void>(std::move(state));
}

Task<> Add(FrameWait wait) {
    if (wait.token.IsCancellationRequested())
        return Canceled();
    // The queue entry and the returned task share this state, so completing it in the phase
    // completes the caller's task.
    wait.state = std::make_shared<VoidState>();
    Task<> task = detail::TaskAccess::Make<void>(wait.state);
    Queue().waits.push_back(std::move(wait));
    return task;
}

Task<> AddPredicate(FrameWait::Kind kind, std::function<bool()> predicate, CancellationToken token,
                    const char* name) {
    // Checked before the token, so an empty predicate gives a faulted task even when the token is
    // already cancelled.
    if (!predicate) {
        return Failed(std::make_exception_ptr(
            engine::Exception(fmt::format("{}: the predicate is empty", name))));
    }
    FrameWait wait;
    wait.kind = kind;
    wait.predicate = std::move(predicate);
    wait.token = std::move(token);
    return Add(std::move(wait));
}

enum class Poll { Wait, Done, Canceled, Failed };

Poll PollWait(FrameWait& wait, std::exception_ptr& error) {
    if (wait.token.IsCancellationRequested())
        return Poll::Canceled;
    switch (wait.kind) {
        case FrameWait::Kind::Frame:
            return Time::frameCount() >= wait.frame ? Poll::Done : Poll::Wait;
        case FrameWait::Kind::Until:
        case FrameWait::Kind::While:
            try {
                bool value = wait.predicate();
                // Until finishes on true; for While the right side is false, so it finishes on
                // false.
                return value == (wait.kind == FrameWait::Kind::Until) ? Poll::Done : Poll::Wait;
            } catch (...) {
                error = std::current_exception();
                return Poll::Failed;
            }
        case FrameWait::Kind::Delay:
            // The frame the delay was made in adds nothing. Delay(50) made in frame 10 with 0.02 s
            // frames reaches 0.02, 0.04 and 0.06 in frames 11 to 13 and completes in 13.
            if (Time::frameCount() != wait.frame) {
                wait.elapsed += wait.realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
            }
            return wait.elapsed >= wait.duration ? Poll::Done : Poll::Wait;
    }
    return Poll::Wait;
}

}  // namespace

Task<> NextFrame(CancellationToken token) {
    FrameWait wait;
    // Made in frame 10, the wait is held to 11, so a poll still to come in frame 10 leaves it
    // queued.
    wait.frame = Time::frameCount() + 1;
    wait.token = std::move(token);
    return Add(std::move(wait));
}

Task<> Yield() {
    FrameWait wait;
    // Any frame count from 0 up passes the check, so the first poll completes it.
    wait.frame = 0;
    return Add(std::move(wait));
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return AddPredicate(FrameWait::Kind::Until, std::move(predicate), std::move(token),
                        "WaitUntil");
}

Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    return AddPredicate(FrameWait::Kind::While, std::move(predicate), std::move(token),
                        "WaitWhile");
}

Task<> Delay(int milliseconds, DelayType type, CancellationToken token) {
    if (milliseconds < 0) {
        return Failed(std::make_exception_ptr(engine::Exception(
            fmt::format("Delay: the duration must not be negative, got {} ms", milliseconds))));
    }
    FrameWait wait;
    wait.kind = FrameWait::Kind::Delay;
    wait.realtime = type == DelayType::Realtime;
    wait.frame = Time::frameCount();
    wait.duration = milliseconds / 1000.0;
    wait.token = std::move(token);
    return Add(std::move(wait));
}

namespace detail {

void RunTaskWaits() {
    WaitQueue& queue = Queue();
    if (queue.running) {
        Log::Error("The task phase was run from inside itself; the nested run is skipped");
        return;
    }
    if (queue.waits.empty())
        return;  // nothing waits: the phase has no work this frame
    queue.running = true;
    const std::uint64_t generation = ShutdownGeneration();

    // The phase's snapshot; waits made while it runs go to the fresh list.
    std::vector<FrameWait> current = std::move(queue.waits);
    queue.waits = std::move(queue.spare);
    queue.waits.clear();

    std::size_t kept = 0;
    std::size_t i = 0;
    bool torn = false;
    for (; i < current.size(); ++i) {
        std::exception_ptr error;
        Poll poll = PollWait(current[i], error);
        if (ShutdownGeneration() != generation) {  // a predicate tore the engine down
            torn = true;
            break;
        }
        // Survivors slide down over finished slots and keep their order: with the second of three
        // done, the third moves from index 2 to 1 and `kept` ends at 2.
        if (poll == Poll::Wait) {
            if (kept != i)
                current[kept] = std::move(current[i]);
            ++kept;
            continue;
        }
        // The state is taken out and the slot reset first, so the record's predicate and token are
        // let go before a continuation runs.
        auto state = std::move(current[i].state);
        current[i] = FrameWait{};
        switch (poll) {
            case Poll::Done:
                state->TryComplete(TaskStatus::Succeeded, {});
                break;
            case Poll::Canceled:
                state->TryComplete(TaskStatus::Canceled, MakeCanceledError());
                break;
            case Poll::Failed:
                state->TryComplete(TaskStatus::Faulted, std::move(error));
                break;
            case Poll::Wait:
                break;
        }
        if (ShutdownGeneration() != generation) {  // a continuation tore the engine down
            torn = true;
            break;
        }
    }

    if (torn) {
        queue.running = false;
        return;  // `current` dies here without resuming anyone
    }
    // Survivors go before the waits made during the phase, so older waits are still polled first;
    // the emptied vector becomes the spare.
    current.resize(kept);
    for (auto& wait : queue.waits)
        current.push_back(std::move(wait));
    queue.waits.clear();
    queue.spare = std::move(queue.waits);
    queue.waits = std::move(current);
    queue.running = false;
}

std::size_t ClearTaskWaits() {
    WaitQueue& queue = Queue();
    // Moved out first, so waits added by destructors land in the queue and not in the vector being
    // cleared. They are not in `count`, but a nonzero count makes Shutdown run another pass, which
    // collects them.
    std::vector<FrameWait> dropped = std::move(queue.waits);
    queue.waits.clear();
    std::size_t count = dropped.size();
    dropped.clear();  // may run destructors of captured state, which may add waits
    queue.spare.clear();
    queue.spare.shrink_to_fit();
    return count;
}

// While the phase runs, this counts only the waits added since it began, as the others sit in its
// local list.
std::size_t TaskWaitCount() noexcept {
    return Queue().waits.size();
}

}  // namespace detail

}  // namespace engine
