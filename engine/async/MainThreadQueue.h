#pragma once
// Work handed to the main thread. Any thread may Post; the actions run on the main thread in
// frame step 2, in the order posted. An action posted while the queue runs waits for the next
// frame. An action that throws is logged and the others still run.
#include <functional>

namespace engine {

class MainThreadQueue {
  public:
    static void Post(std::function<void()> action);
};

}  // namespace engine
