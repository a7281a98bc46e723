#include "levelflow/core/VisualAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace VisualFlow {

void VisualAction::Awake() {
    OnInitializing().Forget();
}

engine::Task<> VisualAction::Execute(engine::CancellationToken token) {
    co_await OnEnter(token);
    co_await OnExecuting(token);
    co_await OnExit(token);
}

engine::Task<> VisualAction::OnInitializing() {
    co_return;
}

engine::Task<> VisualAction::OnEnter(engine::CancellationToken) {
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
        if (child->destroyed() || !child->activeSelf())
            continue;
        if (auto action = child->GetComponent<VisualAction>())
            actions.push_back(action);
    }
    return actions;
}

void VisualAction::Dispose() {
    onEnter.RemoveAllListeners();
    onExit.RemoveAllListeners();
}

}  // namespace VisualFlow
