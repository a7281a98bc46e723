/*
 * Runs the engine's life: the constructor clears what an earlier engine left, Step drives one
 * frame in a fixed order, and the destructor tears down scenes, then async work, then per-engine
 * states. The states behind EngineLocal are held in a list tagged by a generation number; raising
 * the number makes every cached lookup stale. Facilities with plain statics are reset through
 * registered functions instead.
 */
#include "engine/core/Engine.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/core/Application.h"
#include "engine/core/EngineState.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// The facilities' per-engine states of the current generation, in the order they were made.
std::uint64_t g_stateGeneration = 1;
// Held inside a function so that the list exists at its first use, whatever the order of static
// initialisation.
std::vector<std::shared_ptr<void>>& States() {
    static std::vector<std::shared_ptr<void>> states;
    return states;
}

// A state's destructor may use another facility: that makes a state of the new generation.
void DropStates() {
    // The number rises and the list is moved out before anything is destroyed, so a state made by
    // a destructor lands in the new list and survives this drop.
    ++g_stateGeneration;
    auto dropped = std::move(States());
    States().clear();
    while (!dropped.empty())
        dropped.pop_back();  // newest first
}

// ResetWithEngine objects at namespace scope in other source files may register before this file's
// own statics are ready; the function-local list is built on demand.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

void ResetFacilities() {
    Time::Reset();
    Application::Reset();
    Random::Reset();
    for (auto reset : Resets())
        reset();
}
}  // namespace

namespace detail {
std::uint64_t EngineStateGeneration() noexcept {
    return g_stateGeneration;
}

// The pointer is untyped, but shared_ptr remembers how to destroy the real type.
void KeepEngineState(std::shared_ptr<void> state) {
    States().push_back(std::move(state));
}
}  // namespace detail

ResetWithEngine::ResetWithEngine(void (*reset)()) {
    Resets().push_back(reset);
}

Engine::Engine() {
    // Throws before anything is changed, so the engine already running is unharmed.
    if (g_current != nullptr)
        throw std::logic_error("Only one Engine may exist at a time");
    // Set before the resets, so code they run already finds this engine through Current().
    g_current = this;
    DropStates();
    Log::SetEnabled(true);
    async::Reset();
    SceneManager::Reset();
    Lifecycle::Reset();
    ResetFacilities();
}

Engine::~Engine() {
    // Scenes first (OnDisable/OnDestroy may still post work), then every pending coroutine.
    SceneManager::Shutdown();
    Lifecycle::RunDeferredDestroys(0.f);
    async::Shutdown();
    SceneManager::Reset();
    Lifecycle::Reset();
    ResetFacilities();
    // Current() still names this engine during the teardown above, but state destructors run by
    // DropStates find none.
    g_current = nullptr;
    DropStates();
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::Step(float dt) {
    // Counted at the start, so callbacks in the first frame read framesStepped() as 1.
    ++frames_;
    Time::BeginFrame(dt);         // 1
    async::RunMainThreadQueue();  // 2
    SceneManager::AdvanceOperations();
    phases_[static_cast<int>(FramePhase::Input)].Raise();  // 3
    Lifecycle::RunStarts();                                // 4
    async::RunTaskPhase();                                 // 5
    Lifecycle::RunUpdates();                               // 6
    Lifecycle::RunInvokes();                               // 7
    async::RunComponentRoutines();
    async::RunGlobalRoutines();
    phases_[static_cast<int>(FramePhase::Tweens)].Raise();  // 8
    Lifecycle::RunLateUpdates();                            // 9
    phases_[static_cast<int>(FramePhase::Render)].Raise();  // 10
    async::RunEndOfFrame();                                 // 11
    // Comes last, so objects waiting for destruction are still there for the render handlers and
    // end-of-frame waits.
    Lifecycle::RunDeferredDestroys(Time::deltaTime());
}

void Engine::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

EventToken Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    // Release hands the bare token to the caller, who passes it to RemovePhaseHandler with the
    // same phase.
    return phases_[static_cast<int>(phase)].Add(std::move(handler)).Release();
}

void Engine::RemovePhaseHandler(FramePhase phase, EventToken token) {
    phases_[static_cast<int>(phase)].Remove(token);
}

void Engine::SetFocus(bool hasFocus) {
    Lifecycle::BroadcastFocus(hasFocus);
}
void Engine::SetPause(bool paused) {
    Lifecycle::BroadcastPause(paused);
}

void Engine::Quit() {
    if (quit_)
        return;
    // Set before the broadcast, so a handler that calls Quit again returns at once. Step does not
    // check the flag; ending the frame loop is up to the host.
    quit_ = true;
    Lifecycle::BroadcastQuit();
}

}  // namespace engine
