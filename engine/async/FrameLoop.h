#pragma once

#include <cstddef>

// Frame hooks called by Engine::Step, in frame order.
namespace engine::async {
void RunMainThreadQueue();       // frame step 2
void RunTaskPhase();             // frame step 5: next-frame continuations, polls, delays
void RunComponentRoutines();     // frame step 7a
void RunGlobalRoutines();        // frame step 7b (Timing)
void RunEndOfFrame();            // frame step 11, before deferred destruction
void Shutdown();                 // destroy every pending coroutine frame and routine
void Reset();                    // fresh state for a new Engine (calls Shutdown)
std::size_t PendingTaskWaits();  // for tests/benchmarks
}  // namespace engine::async

// Component routines, used by core's components.
namespace engine {
class Routine;
struct Coroutine;
Coroutine StartRoutine(const void* owner, Routine routine);
void StopRoutine(const Coroutine& c);
void StopAllRoutines(const void* owner);
}  // namespace engine
