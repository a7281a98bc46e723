/*
 * Holds one process-wide clock that BeginFrame moves forward and the getters read, so a scale set
 * in mid-frame leaves deltaTime alone until the next BeginFrame.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    std::int64_t frameCount = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
};
TimeState g_time;
}  // namespace

float Time::deltaTime() {
    return g_time.deltaTime;
}
float Time::unscaledDeltaTime() {
    return g_time.unscaledDeltaTime;
}
float Time::timeScale() {
    return g_time.timeScale;
}
std::int64_t Time::frameCount() {
    return g_time.frameCount;
}
double Time::time() {
    return g_time.time;
}
double Time::unscaledTime() {
    return g_time.unscaledTime;
}
double Time::realtimeSinceStartup() {
    return g_time.unscaledTime;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.f) {
        Log::ErrorFormat("Time scale must be a finite value of 0 or more, got {}", scale);
        return;
    }
    g_time.timeScale = scale;
}

// A negative or non-finite dt becomes 0, so the frame still counts but no time passes. With dt
// 0.02 and scale 0.5, the scaled clock gains 0.01 and the unscaled one 0.02.
void Time::BeginFrame(float dt) {
    if (!std::isfinite(dt) || dt < 0.f)
        dt = 0.f;
    g_time.unscaledDeltaTime = dt;
    g_time.deltaTime = dt * g_time.timeScale;
    g_time.frameCount += 1;
    g_time.time += g_time.deltaTime;
    g_time.unscaledTime += dt;
}

void Time::Reset() {
    g_time = TimeState{};
}

}  // namespace engine
