#pragma once
// VisualAction: the base of every level-flow action, one step of a level's script.
//
// Lifecycle (the base's part of each step runs by construction; overrides never call it):
// - The initialising step runs once, started and not waited for (a failure of it is logged):
//   when the component is created with its fields set (a level template instantiated, a scene
//   built), whatever its object's activity (the engine's creation hook: in the wake order for
//   active objects, right after them for inactive ones); for an action added in code, when it first wakes or
//   is first executed, whichever comes first. A composite that asked for its child actions
//   (CollectChildActions) has them in its list before its own OnInitializing runs.
// - Execute(token) awaits OnEnter, OnExecuting and OnExit in turn and catches nothing: when
//   OnExecuting fails or lets a cancellation out, OnExit is skipped, so Completed stays false and
//   IsExecuting true. Execute itself never tests the token; each action decides how it notices a
//   cancellation. An action whose executing step finishes without waiting completes within the
//   call. Execute may be called again, even while an earlier execution still runs; the flags then
//   show whichever enter or exit happened last.
// - When the component is destroyed (whether or not its object was ever active) the base removes
//   the listeners added at run time to onEnter and onExit (those bound in the level data stay),
//   then the engine calls Dispose(). Calling Dispose() on an action does the same.
//
// States: idle (neither flag), executing (IsExecuting), completed (Completed).
//
// How each kind of action ends when its token is cancelled or a failure passes through it is
// fixed per action kind in docs/levelflow.md; actions follow that table.
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"

namespace VisualFlow {

class VisualAction : public engine::Behaviour {
  public:
    // Raised when an execution enters, and when it exits normally.
    engine::BoundEvent<> onEnter;
    engine::BoundEvent<> onExit;

    bool Completed() const { return completed_; }
    bool IsExecuting() const { return isExecuting_; }

    engine::Task<> Execute(engine::CancellationToken token);

    // For each direct child whose object is active by its own flag, in child order, the first
    // action on that child, when it has one. Grandchildren are never looked at.
    std::vector<engine::Ref<VisualAction>> GetAllChildActions() const;

    // Removes the run-time listeners of onEnter and onExit, then runs the action's own Dispose.
    // Overrides hold only their own clean-up.
    void Dispose() override;

  protected:
    // Nothing in the base. Overrides prepare here (awaiting the base is harmless).
    virtual engine::Task<> OnInitializing();
    // Completed false, then IsExecuting true, then onEnter; completes at once.
    virtual engine::Task<> OnEnter(engine::CancellationToken token);
    // Completed true, then IsExecuting false, then onExit; completes at once.
    virtual engine::Task<> OnExit(engine::CancellationToken token);
    // The action's own work.
    virtual engine::Task<> OnExecuting(engine::CancellationToken token) = 0;

    // For composites, called in the constructor: `into` is filled with GetAllChildActions()
    // right before each run of the initialising step.
    void CollectChildActions(std::vector<engine::Ref<VisualAction>>& into) { children_ = &into; }

    void OnCreate() final;
    void BaseAwake() final;
    void BaseDispose() final;

  private:
    void StartInitializing();
    void RemoveRunTimeListeners();

    bool completed_ = false;
    bool isExecuting_ = false;
    bool initializing_ = false;
    std::vector<engine::Ref<VisualAction>>* children_ = nullptr;

    TB_REFLECT(VisualAction, "VisualFlow", engine::Behaviour) {
        type.Field("onEnter", &VisualAction::onEnter).Field("onExit", &VisualAction::onExit);
    }
};

}  // namespace VisualFlow
