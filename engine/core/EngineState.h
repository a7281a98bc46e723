#pragma once
// Per-engine state.
//
// EngineLocal<T>() is the running engine's T: made at its first use under that engine and
// destroyed with the engine (once its scenes, tasks and routines are gone, the newest state
// first), so the next engine starts afresh. Without an engine it is one process-wide T, which
// the next engine drops. A facility keeps its lists, settings and service slots there instead of
// in statics:
//
//     struct Sensors { Vec3 acceleration; };
//     Vec3 Input::acceleration() { return EngineLocal<Sensors>().acceleration; }
//
// A state that must act each frame adds its phase handler in its constructor (the engine is
// Engine::Current() there); it goes with the engine.
//
// A facility whose state stays in plain statics registers its reset once, with a
// ResetWithEngine object at namespace scope in its source file; every engine runs the
// registered resets as it starts and as it goes:
//
//     const engine::ResetWithEngine kResetPrefs(&Prefs::Reset);
//
// Main thread only. A lookup is one comparison once the state exists.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Changes whenever the states are dropped (an engine starts or goes); never 0.
std::uint64_t EngineStateGeneration() noexcept;
// Keeps `state` until the states are dropped next.
void KeepEngineState(std::shared_ptr<void> state);
}  // namespace detail

template <typename T>
T& EngineLocal() {
    static std::uint64_t generation = 0;
    static T* state = nullptr;
    const std::uint64_t now = detail::EngineStateGeneration();
    if (generation != now) {
        auto fresh = std::make_shared<T>();
        T* made = fresh.get();
        detail::KeepEngineState(std::move(fresh));
        state = made;
        generation = now;
    }
    return *state;
}

class ResetWithEngine {
  public:
    explicit ResetWithEngine(void (*reset)());
};

}  // namespace engine
