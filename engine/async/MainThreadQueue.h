#pragma once
// Work handed to the main thread. Any thread may Post; the actions run on the main thread in
// frame step 2, in the order posted. An action posted while the queue runs waits for the next
// frame. An action that throws is logged and the others still run.
//
// PostAfterRealtime (main thread only) holds an action back until at least `seconds` of real
// (unscaled) frame time have passed since the call: it runs in step 2 of the first later frame by
// which they have, whatever the time scale, before that frame's posted actions; actions due in
// the same frame run in the order they were handed over. Waiting costs nothing per frame but one
// comparison with the earliest due time.
#include <functional>

namespace engine {

class MainThreadQueue {
  public:
    static void Post(std::function<void()> action);
    static void PostAfterRealtime(double seconds, std::function<void()> action);
};

}  // namespace engine
