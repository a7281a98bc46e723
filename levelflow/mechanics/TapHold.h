#pragma once
// Hold mechanics: holding a finger on an area. BaseTapHold watches the finger updates of the
// touch library; HoldToPlaySpineAnimation scrubs a skeletal animation while the area is held.
//
// Once per frame, at the first finger update of the frame, the hold decides whether any touching
// finger is inside the (active) target area while the mechanic is not complete:
// - yes: if no hold was under way (`inside` false) it starts one: `inside`, onStartHold,
//   OnStartHold(), the highlight moved to the area and shown, the default vibration and the
//   sound "SFX_Found". Then every finger update inside the area raises onHold and OnHold(finger).
// - no: `inside` is cleared and the highlight hidden.
// So a second finger outside the area does not interrupt a hold nor replay its start feedback.
// Lifting the finger raises no update: the hold stays under way until a finger is reported
// outside or the mechanic ends.
//
// A cancelled or failed wait leaves the executing step without counting as completed; the
// finger-update handler and the highlight then stay until Dispose, which removes the handler and
// hides the highlight.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/event/Subscription.h"
#include "engine/input/Finger.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

class BaseTapHold : public VisualAction, public IMechanic {
  public:
    engine::Ref<BaseArea> targetArea;
    bool complete = false;
    bool inside = false;
    engine::Ref<engine::Camera> currentCamera;
    engine::BoundEvent<> onStartHold;
    engine::BoundEvent<> onHold;
    // The highlight shown on the area while held: set in the level data or made from the
    // resource "Drag_HighlightFx" when the action initialises (none when that is missing).
    engine::Ref<engine::Transform> dragFxTrans;

    const engine::Ref<BaseArea>& TargetArea() const { return targetArea; }
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    virtual void OnStartExecuting() = 0;
    virtual void OnStartHold() = 0;
    virtual void OnHold(const engine::Finger& finger) = 0;
    // Vibrates with the default vibration and sets `complete`.
    void InvokeComplete();

  private:
    void OnFingerUpdate(const engine::Finger& finger);
    bool FingerInside(const engine::Finger& finger) const;
    void SetHighlight(bool on);

    engine::Subscription updateHandler_;
    std::int64_t decidedFrame_ = -1;
    bool heldThisFrame_ = false;

    TB_REFLECT(BaseTapHold, "VisualFlow", VisualAction) {
        type.Field("targetArea", &BaseTapHold::targetArea)
            .Field("onStartHold", &BaseTapHold::onStartHold)
            .Field("onHold", &BaseTapHold::onHold)
            .Field("dragFxTrans", &BaseTapHold::dragFxTrans);
    }
};

// Holding the area for completeAnimDuration seconds in total (scaled time, over any number of
// touches; each finger inside adds its frame) plays `animation` on `track` from its start to its
// end, frozen at the time reached; at the end the hold completes.
class HoldToPlaySpineAnimation : public BaseTapHold, public IPathHint {
  public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string animation;
    int track = 0;
    float completeAnimDuration = 1.f;  // must be greater than 0
    float currentLerpTime = 0.f;

    const std::vector<engine::Vec3>& Path() const override { return path_; }

  protected:
    engine::Task<> OnInitializing() override;
    void OnStartExecuting() override;
    void OnStartHold() override;
    void OnHold(const engine::Finger& finger) override;

  private:
    std::vector<engine::Vec3> path_;

    TB_REFLECT(HoldToPlaySpineAnimation, "VisualFlow", BaseTapHold) {
        type.Field("skeletonAnimation", &HoldToPlaySpineAnimation::skeletonAnimation)
            .Field("animation", &HoldToPlaySpineAnimation::animation)
            .Field("track", &HoldToPlaySpineAnimation::track)
            .Field("completeAnimDuration", &HoldToPlaySpineAnimation::completeAnimDuration);
    }
};

}  // namespace VisualFlow
