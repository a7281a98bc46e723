/*
 * Keeps a list of named steps, each with the frame it was first noted on, and measures a scene
 * change by subtracting those frames. The context's own hooks note the exit and load steps; the
 * scenes, the loading screen and the fade add theirs through the same Note. Initialize also
 * registers a pool service for the spawned screens, which OnDestroy takes back out.
 */
#include "app/demo/DemoContext.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/pooling/InternalPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Demo {

using Rook::Services::ServiceLocator;

DemoContext* DemoContext::Current() {
    return dynamic_cast<DemoContext*>(BaseContext::Instance());
}

void DemoContext::Note(const std::string& what) {
    // The list is not cleared between changes, so Phases describes the first change only.
    if (FrameOf(what))
        return;
    const auto frame = static_cast<std::int64_t>(engine::Time::frameCount());
    notes_.emplace_back(what, frame);
    if (trace_)
        trace_(what, frame);
}

std::optional<std::int64_t> DemoContext::FrameOf(const std::string& what) const {
    auto it = std::find_if(notes_.begin(), notes_.end(),
                           [&](const auto& note) { return note.first == what; });
    if (it == notes_.end())
        return std::nullopt;
    return it->second;
}

ChangePhases DemoContext::Phases() const {
    // Request at frame 40 and exit done at 55 give 15; a step not yet noted gives none rather than
    // 0.
    auto span = [this](const char* from, const char* to) -> std::optional<std::int64_t> {
        auto a = FrameOf(from);
        auto b = FrameOf(to);
        if (!a || !b)
            return std::nullopt;
        return *b - *a;
    };
    ChangePhases phases;
    phases.exitTransition = span(Mark::kRequest, Mark::kExitDone);
    phases.sceneLoad = span(Mark::kExitDone, Mark::kLoaded);
    phases.fill = span(Mark::kLoaded, Mark::kEntered);
    phases.enter = span(Mark::kEntered, Mark::kLoadingEnded);
    phases.enterTransition = span(Mark::kLoadingEnded, Mark::kEnterDone);
    phases.total = span(Mark::kRequest, Mark::kEnterDone);
    return phases;
}

engine::Task<> DemoContext::Initialize() {
    co_await BaseContext::Initialize();
    // Loading screens and transitions are spawned through the pool service; the pool manager
    // sits on the context's own object, so it lives as long as the context.
    pools_ = std::make_shared<Rook::Pooling::InternalPoolService>();
    ServiceLocator::Register<Rook::Pools::IPoolService>(pools_);
    // Set last, so code that sees the context initialised also finds the pool service registered.
    SetIsInitialized(true);
}

void DemoContext::StartChangeScene() {
    Note(Mark::kExitDone);
}

void DemoContext::OnLoadSceneComplete() {
    // With no request noted, this load is the opening scene's and must not count as the change's.
    Note(FrameOf(Mark::kRequest) ? Mark::kLoaded : Mark::kFirstEntered);
}

void DemoContext::OnDestroy() {
    // Another service may have been registered since; only this context's own is removed.
    if (pools_ && ServiceLocator::GetService<Rook::Pools::IPoolService>() == pools_)
        ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    pools_.reset();
    BaseContext::OnDestroy();
}

}  // namespace Demo
