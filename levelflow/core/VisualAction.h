#pragma once
// VisualAction: the base of every level-flow action, one step of a level's script.
//
// Lifecycle:
// - When the component wakes (its object is first active: at instantiation for active objects),
//   the base starts OnInitializing() and does not wait for it; a failure of it is logged.
//   A derived class that overrides Awake calls the base's first.
// - Execute(token) awaits OnEnter, OnExecuting and OnExit in turn and catches nothing: when
//   OnExecuting fails or lets a cancellation out, OnExit is skipped, so Completed stays false and
//   IsExecuting true. Execute itself never tests the token; each action decides how it notices a
//   cancellation. An action whose executing step finishes without waiting completes within the
//   call. Execute may be called again, even while an earlier execution still runs; the flags then
//   show whichever enter or exit happened last.
// - When the component is destroyed the engine calls Dispose(), which removes the listeners added
//   at run time to onEnter and onExit (those bound in the level data stay).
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

    // Removes the run-time listeners of onEnter and onExit. Overrides call it first.
    void Dispose() override;

  protected:
    void Awake() override;

    // Nothing in the base. Overrides first await the base, then prepare.
    virtual engine::Task<> OnInitializing();
    // Completed false, then IsExecuting true, then onEnter; completes at once.
    virtual engine::Task<> OnEnter(engine::CancellationToken token);
    // Completed true, then IsExecuting false, then onExit; completes at once.
    virtual engine::Task<> OnExit(engine::CancellationToken token);
    // The action's own work.
    virtual engine::Task<> OnExecuting(engine::CancellationToken token) = 0;

  private:
    bool completed_ = false;
    bool isExecuting_ = false;

    TB_REFLECT(VisualAction, "VisualFlow", engine::Behaviour) {
        type.Field("onEnter", &VisualAction::onEnter).Field("onExit", &VisualAction::onExit);
    }
};

}  // namespace VisualFlow
