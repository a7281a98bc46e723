#pragma once
// Frame time. `Engine::Step(dt)` advances it first thing in each frame:
// deltaTime = dt * timeScale, unscaledDeltaTime = dt, frameCount + 1.
#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Negative or non-finite scales are refused (kept as they were) with a logged error.
    static void SetTimeScale(float scale);
    // Number of frames begun; 0 before the first Step.
    static std::int64_t frameCount();
    // Scaled time since start at the beginning of this frame.
    static double time();
    // Unscaled time since start at the beginning of this frame.
    static double unscaledTime();
    // Real time since start: the sum of unscaled frame times (the engine is stepped, so the
    // stepped clock is the real clock; the window host steps with wall-clock deltas).
    static double realtimeSinceStartup();

    // Engine use: begin a frame of `dt` real seconds.
    static void BeginFrame(float dt);
    static void Reset();
};

}  // namespace engine
