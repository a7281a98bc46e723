#pragma once
// Tasks that wait on the frame loop. Each returns a Task<void> completed by the task phase
// (frame step 5); a wait with a token checks it at every poll, before anything else, and ends
// cancelled (OperationCanceledException) at the first poll that finds it cancelled. A token
// that is already cancelled when the wait is made gives a cancelled task at once.
//
// A phase runs over the waits that existed when it began: a wait made during the phase (by a
// continuation that the phase resumed, say) is first polled in the next frame.
//
// Caller errors (an empty predicate, a negative delay) give a faulted task.
#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace engine {

enum class DelayType { Scaled, Realtime };

// Completes at the task phase of the next frame (never in the frame it was made in).
Task<> NextFrame(CancellationToken token = {});

// Completes at the next task phase: this frame's when made before step 5, else the next frame's.
Task<> Yield();

// Tests the predicate at the next task phase (not at once), then once per task phase, and
// completes at the first test that gives true. An exception thrown by the predicate fails it.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

// As WaitUntil, completing at the first test that gives false.
Task<> WaitWhile(std::function<bool()> predicate, CancellationToken token = {});

// Waits `milliseconds` of scaled (Time::deltaTime, stands still at time scale 0) or real
// (Time::unscaledDeltaTime) frame time. Every task phase after the frame the delay was made in
// adds that frame's time; the delay completes at the first phase where the sum reaches the
// duration. Delay(0) completes at its first poll.
Task<> Delay(int milliseconds, DelayType type = DelayType::Scaled, CancellationToken token = {});

}  // namespace engine
