/*
 * Drives an action through initialising, entering, executing and exiting, and keeps the flags that
 * describe its progress. Creation, waking and Execute all lead to the same guarded initialising
 * step, so whichever comes first performs it.
 */
#include "levelflow/core/VisualAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VisualFlow {

void VisualAction::OnCreate() {
    StartInitializing();
}

void VisualAction::BaseAwake() {
    StartInitializing();
}

void VisualAction::StartInitializing() {
    if (initializing_)
        return;
    // Set before any other work, so a call that comes back here during initialising returns at
    // once.
    initializing_ = true;
    if (children_ != nullptr)
        *children_ = GetAllChildActions();
    OnInitializing().Forget();
}

engine::Task<> VisualAction::Execute(engine::CancellationToken token) {
    StartInitializing();
    co_await OnEnter(token);
    co_await OnExecuting(token);
    co_await OnExit(token);
}

engine::Task<> VisualAction::OnInitializing() {
    co_return;
}

engine::Task<> VisualAction::OnEnter(engine::CancellationToken) {
    // Both flags change before the event is raised, so a listener that reads them sees the new
    // state; OnExit keeps the same order.
    completed_ = false;
    isExecuting_ = true;
    onEnter.Invoke();
    co_return;
}

engine::Task<> VisualAction::OnExit(engine::CancellationToken) {
    completed_ = true;
    isExecuting_ = false;
    onExit.Invoke();
    co_return;
}

std::vector<engine::Ref<VisualAction>> VisualAction::GetAllChildActions() const {
    std::vector<engine::Ref<VisualAction>> actions;
    for (const auto& child : transform().childObjects()) {
        // Destroyed objects can still be listed among the children, so they are passed over.
        if (child->destroyed() || !child->activeSelf())
            continue;
        if (auto action = child->GetComponent<VisualAction>())
            actions.push_back(action);
    }
    return actions;
}

void VisualAction::RemoveRunTimeListeners() {
    onEnter.RemoveAllListeners();
    onExit.RemoveAllListeners();
}

void VisualAction::BaseDispose() {
    RemoveRunTimeListeners();
}

void VisualAction::Dispose() {
    RemoveRunTimeListeners();
}

}  // namespace VisualFlow
