#pragma once
// Flow-control actions: they give a level's action tree its shape. How each of them ends when its
// token is cancelled or a child fails follows the table in docs/levelflow.md.
//
// The composites (Sequence, Parallel, Wait, WaitAny) take their children once, in their
// initialising step: GetAllChildActions(). The others refer to their actions through fields, so
// the action may sit anywhere in the template.
#include <string>
#include <vector>

#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/core/VisualCondition.h"

namespace VisualFlow {

// The first line of a failure as the flow actions log it: "<kind>: <message>".
std::string DescribeFailure(std::exception_ptr error);

// Runs its children one after another. Any failure or cancellation is logged as an error and the
// sequence ends normally; children after the failing one do not run.
class Sequence : public VisualAction, public IControlFlow {
  public:
    Sequence() { CollectChildActions(actions); }
    std::vector<engine::Ref<VisualAction>> actions;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(Sequence, "VisualFlow", VisualAction) {}
};

// Starts every child and waits for all of them; the wait also ends at once when the token is
// cancelled. A cancellation (by the token or a child) ends it normally and silently; the first
// other child failure fails it. Children left running go on by themselves.
class Parallel : public VisualAction, public IControlFlow {
  public:
    Parallel() { CollectChildActions(actions); }
    std::vector<engine::Ref<VisualAction>> actions;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(Parallel, "VisualFlow", VisualAction) {}
};

// Starts every child other than waitAction without observing it, then awaits waitAction. A
// cancellation out of that wait is logged ("Wait Exception: ...") and the action ends normally.
class Wait : public VisualAction, public IControlFlow {
  public:
    Wait() { CollectChildActions(actions); }
    engine::Ref<VisualAction> waitAction;
    std::vector<engine::Ref<VisualAction>> actions;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(Wait, "VisualFlow", VisualAction) { type.Field("waitAction", &Wait::waitAction); }
};

// Starts every child and waits for the first to finish (the wait does not watch the token); the
// others keep running. A first finisher that was cancelled is logged ("WaitAny Exception: ...")
// and the action ends normally; one that failed fails it. No children: it fails at once.
class WaitAny : public VisualAction, public IControlFlow {
  public:
    WaitAny() { CollectChildActions(actions); }
    std::vector<engine::Ref<VisualAction>> actions;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(WaitAny, "VisualFlow", VisualAction) {}
};

// Waits, testing once per frame, until the condition holds or the complete trigger is set (the
// condition is asked first), then runs `action` when set. Nothing is caught.
class WaitCondition : public VisualAction, public IMultiFrameAction, public IControlFlow {
  public:
    engine::Ref<VisualCondition> condition;
    engine::Ref<VisualAction> action;

    bool CompleteTrigger() const override { return completeTrigger_; }
    void SetCompleteTrigger(bool complete) override { completeTrigger_ = complete; }

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    bool completeTrigger_ = false;

    TB_REFLECT(WaitCondition, "VisualFlow", VisualAction) {
        type.Field("condition", &WaitCondition::condition)
            .Field("action", &WaitCondition::action)
            .Method("SetCompleteTrigger", &WaitCondition::SetCompleteTrigger);
    }
};

// Waits `ms` milliseconds of scaled game time; a cancellation ends it normally and silently.
class WaitMs : public VisualAction, public IControlFlow {
  public:
    std::int32_t ms = 0;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(WaitMs, "VisualFlow", VisualAction) { type.Field("ms", &WaitMs::ms); }
};

// Repeats loopAction until the token is cancelled or the action fails; either is logged as an
// error and the loop ends normally. A repetition that finished without waiting is followed by a
// wait of one frame, so a loop over an instant action does not hold up the frame.
class Loop : public VisualAction, public IControlFlow {
  public:
    engine::Ref<VisualAction> loopAction;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(Loop, "VisualFlow", VisualAction) { type.Field("loopAction", &Loop::loopAction); }
};

// Reads completedAction.Completed once; when it differs from `not` it runs executedAction.
// Nothing is caught.
class CheckActionComplete : public VisualAction, public IControlFlow {
  public:
    engine::Ref<VisualAction> completedAction;
    engine::Ref<VisualAction> executedAction;
    bool not_ = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(CheckActionComplete, "VisualFlow", VisualAction) {
        type.Field("completedAction", &CheckActionComplete::completedAction)
            .Field("executedAction", &CheckActionComplete::executedAction)
            .Field("not", &CheckActionComplete::not_);
    }
};

// Sets the complete trigger of `action` when it has one; ends at once, whatever the token.
class CompleteAction : public VisualAction, public IControlFlow {
  public:
    engine::Ref<VisualAction> action;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(CompleteAction, "VisualFlow", VisualAction) {
        type.Field("action", &CompleteAction::action);
    }
};

}  // namespace VisualFlow
