#pragma once
// The engine: one frame at a time. Exactly one Engine exists at a time; making one gives a fresh
// engine (time, scenes, objects, tasks, routines, log sinks reset), destroying it tears every
// scene down and drops every pending task and routine.
//
// Frame order of Step(dt):
//   1 time  2 main-thread queue and engine operations (scene loads)  3 input  4 Start
//   5 task phase  6 Update  7 delayed calls, component routines, global routines  8 tweens
//   9 LateUpdate  10 render  11 end-of-frame waits, then deferred destruction
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

enum class FramePhase { Input, Tweens, Render, Count };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void Step(float dt);
    void Step(int frames, float dt);

    // Facilities above the core (input, tweens, rendering) plug into their frame step here.
    EventToken AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(FramePhase phase, EventToken token);

    // Application callbacks from the host.
    void SetFocus(bool hasFocus);
    void SetPause(bool paused);
    // Sends OnApplicationQuit to every active behaviour once.
    void Quit();
    bool quitting() const { return quit_; }

    std::int64_t framesStepped() const { return frames_; }

  private:
    Event<> phases_[static_cast<int>(FramePhase::Count)];
    std::int64_t frames_ = 0;
    bool quit_ = false;
};

}  // namespace engine
