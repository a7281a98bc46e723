/*
 * Forwards each frame hook to the runner for its kind of work, and on shutdown clears routines,
 * task frames, task waits and posted actions in a loop.
 */
#include "engine/async/FrameLoop.h"

#include "engine/async/AsyncInternal.h"

namespace engine::async {

void RunMainThreadQueue() {
    detail::RunPostedActions();
}
void RunTaskPhase() {
    detail::RunTaskWaits();
}
void RunComponentRoutines() {
    detail::StepComponentRoutines();
}
void RunGlobalRoutines() {
    detail::StepGlobalRoutines();
}
void RunEndOfFrame() {
    detail::RunEndOfFrameRoutines();
}

void Shutdown() {
    detail::SetShuttingDown(true);
    // Destructors of coroutine locals and of queued work may start more; repeat until quiet.
    std::size_t work = 1;
    // Ends after a pass in which all four counts are zero; starting `work` at 1 forces the first
    // pass.
    while (work != 0) {
        work = detail::ClearRoutines();
        work += detail::DestroyTaskFrames();
        work += detail::ClearTaskWaits();
        work += detail::ClearPostedActions();
    }
    detail::SetShuttingDown(false);
}

void Reset() {
    Shutdown();
}

std::size_t PendingTaskWaits() {
    return detail::TaskWaitCount();
}

}  // namespace engine::async
