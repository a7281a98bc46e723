#pragma once
// Hints: actions the game's hint player runs when the player pays for a hint. A hint is bound to
// the action it helps with and counts as completed (read through BaseHint) as soon as that
// action has completed, so a hint for a solved step is passed over.
//
// - ShowTextHint shows the localized text `hintTextId` in the hint dialog (NotificationOkDialog,
//   DialogId::Hint) through the dialog manager's once-only form, and ends at once: nothing more
//   while that dialog is showing, and the player closes it.
// - ShowHintPath moves a pointer graphic along the hinted mechanic's path (IPathHint::Path), in
//   straight segments over `moveDuration` seconds, again and again from the first point, until
//   the hinted action has completed; the pointer then stays where it stopped. However the step
//   ends (completed, cancelled, failed) the clean-up removes its finger handlers and stops the
//   movement; a cancellation then ends the hint normally, any other failure passes on. A hinted
//   action without a path makes the step fail before anything is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/Subscription.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

class BaseHint : public VisualAction {
  public:
    engine::Ref<VisualAction> hintedAction;

    const engine::Ref<VisualAction>& HintedAction() const { return hintedAction; }
    // The hinted action's state (false when none is set). Hides VisualAction::Completed: held
    // as a VisualAction, a hint reports its own run.
    bool Completed() const { return hintedAction && hintedAction->Completed(); }

    TB_REFLECT(BaseHint, "VisualFlow", VisualAction) {
        type.Field("hintedAction", &BaseHint::hintedAction);
    }
};

class ShowTextHint : public BaseHint {
  public:
    std::string hintTextId;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    TB_REFLECT(ShowTextHint, "VisualFlow", BaseHint) {
        type.Field("hintTextId", &ShowTextHint::hintTextId);
    }
};

// The pointer a path hint moves.
class BaseHintGraphic : public engine::Behaviour {
  public:
    virtual void SetActive(bool active) = 0;
    virtual void SetColor(engine::Color colour) = 0;

    TB_REFLECT(BaseHintGraphic, "VisualFlow", engine::Behaviour) {}
};

// A small skeletal animation as the pointer: shown and hidden through the renderer on the
// skeleton's object, tinted as a whole.
class SpineHintGraphic : public BaseHintGraphic {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    // Looked up on skeletonAnimation's object when the component wakes.
    engine::Ref<engine::Renderer> spineRenderer;

    void SetActive(bool active) override;
    void SetColor(engine::Color colour) override;

  protected:
    void Awake() override;

    TB_REFLECT(SpineHintGraphic, "VisualFlow", BaseHintGraphic) {
        type.Field("skeletonAnimation", &SpineHintGraphic::skeletonAnimation);
    }
};

class ShowHintPath : public BaseHint {
  public:
    engine::Ref<BaseHintGraphic> hintGraphic;
    float moveDuration = 1.f;
    // The hinted mechanic's path, taken when the hint initialises (and again when it executes
    // while still empty, for a mechanic that was prepared later).
    std::vector<engine::Vec3> path;

    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnEnter(engine::CancellationToken token) override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void TakePath();
    void CleanUp();

    engine::Subscription fingerDown_;
    engine::Subscription fingerUp_;

    TB_REFLECT(ShowHintPath, "VisualFlow", BaseHint) {
        type.Field("hintGraphic", &ShowHintPath::hintGraphic)
            .Field("moveDuration", &ShowHintPath::moveDuration);
    }
};

}  // namespace VisualFlow
