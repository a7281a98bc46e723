#pragma once
// Three drag puzzles of their own: carry a thing's header onto a place (DragToWorld), drag a
// scanner taken from the pool over a hidden target (Scan), and scrub a skeletal animation by
// dragging from a start area toward an end area (DragSpineAnim).
//
// Each one adds its handlers, waits until its completion flag is set (tested once per frame
// under the token; the flag is not cleared first, so a mechanic already solved, or told so from
// outside, ends at its first test), then removes its handlers however the wait ended. A
// cancellation ends the executing step quietly (the action counts as completed); any other
// failure leaves it after the clean-up. Dispose removes every handler too, so none runs on a
// destroyed component.
//
// The touch library raises finger updates before the frame's Update, in which the Draggable
// moves the piece: an update tests where the previous frame left it, and a drop uses the result
// of the last update before it.
#include <string>

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/mechanics/FingerHandlers.h"
#include "levelflow/mechanics/Drag.h"

namespace VisualFlow {

// Pick the thing up, carry its header onto `targetArea` and drop it there. The thing
// (`targetTransform`) pops in from scale 0 when the level is made, hides while carried, and after
// a drop outside the place pops back in at its start while the action's own object (with the
// Draggable) jumps back. A drop whose header centre was inside the active area at the last
// update occupies the area there and switches the action's own object off.
class DragToWorld : public VisualAction {
  public:
    static constexpr float kPopSeconds = 0.4f;

    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Selectable> selectable;
    engine::Ref<BaseHeaderGraphic> headerGraphic;
    engine::Ref<BaseArea> targetArea;
    engine::Ref<VisualAction> startDragAction;
    engine::Ref<VisualAction> endDragAction;
    engine::Ref<VisualAction> completeDrag;
    engine::BoundEvent<> startDrag;
    engine::BoundEvent<> completedEvent;
    engine::BoundEvent<> endDrag;
    bool complete = false;

    void SetCompleted(bool isCompleted) { complete = isCompleted; }
    bool inside() const { return inside_; }
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void OnSelected();
    void OnDeselected();
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

    engine::Ref<Draggable> dragTranslate_;
    engine::Ref<engine::Transform> trans_;
    engine::Vec3 startingPos_{};
    engine::Vec3 startingScale_{1.f, 1.f, 1.f};
    bool inside_ = false;
    engine::Vec2 checkPos_{};
    engine::CancellationToken token_;
    FingerHandlers handlers_;

    TB_REFLECT(DragToWorld, "VisualFlow", VisualAction) {
        type.Field("targetTransform", &DragToWorld::targetTransform)
            .Field("selectable", &DragToWorld::selectable)
            .Field("headerGraphic", &DragToWorld::headerGraphic)
            .Field("targetArea", &DragToWorld::targetArea)
            .Field("startDragAction", &DragToWorld::startDragAction)
            .Field("endDragAction", &DragToWorld::endDragAction)
            .Field("completeDrag", &DragToWorld::completeDrag)
            .Field("startDrag", &DragToWorld::startDrag)
            .Field("completedEvent", &DragToWorld::completedEvent)
            .Field("endDrag", &DragToWorld::endDrag)
            .Method("SetCompleted", &DragToWorld::SetCompleted);
    }
};

// Each execution spawns a scanner from `scannerTemplate` through the pool service, as a child of
// the action's object at `scannerStartingPosition`. Dragging it (its own Selectable and Draggable)
// and dropping it while its position was inside the active `target` at the last update solves
// the scan: the target is occupied there and the action's object, with the scanner, switches
// off. After every drop the action's object goes back to its start; the scanner stays where it
// was dropped.
class Scan : public VisualAction, public IMechanic {
  public:
    engine::Ref<BaseArea> target;
    engine::AssetRef<engine::ObjectTemplate> scannerTemplate;
    engine::Vec3 scannerStartingPosition{};
    engine::Ref<VisualAction> startDragAction;
    engine::Ref<VisualAction> endDragAction;
    engine::BoundEvent<> startDrag;
    engine::BoundEvent<> onCompleted;
    engine::BoundEvent<> endDrag;
    bool complete = false;

    const engine::Ref<engine::Transform>& scannerTrans() const { return scannerTrans_; }
    bool inside() const { return inside_; }
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void OnSelected();
    void OnDeselected();
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

    engine::Ref<engine::Transform> trans_;
    engine::Vec3 startingPos_{};
    engine::Ref<engine::Transform> scannerTrans_;
    engine::Ref<engine::Selectable> selectable_;
    engine::Ref<Draggable> dragTranslate_;
    bool inside_ = false;
    engine::Vec2 checkPos_{};
    engine::CancellationToken token_;
    FingerHandlers handlers_;

    TB_REFLECT(Scan, "VisualFlow", VisualAction) {
        type.Field("target", &Scan::target)
            .Field("scannerTemplate", &Scan::scannerTemplate)
            .Field("scannerStartingPosition", &Scan::scannerStartingPosition)
            .Field("startDragAction", &Scan::startDragAction)
            .Field("endDragAction", &Scan::endDragAction)
            .Field("startDrag", &Scan::startDrag)
            .Field("onCompleted", &Scan::onCompleted)
            .Field("endDrag", &Scan::endDrag);
    }
};

// A finger that goes down inside `startArea` starts the scrub; from then on every finger update
// shows `animation` at the fraction of the way from the start area's position to the end area's
// (on y for Vertical, on x for Horizontal), frozen there, and a finger inside `endArea` solves
// it. The areas' Active flags are not consulted; lifting the finger does not end the scrub.
class DragSpineAnim : public VisualAction, public IMechanic {
  public:
    static constexpr float kFingerDistance = 20.f;  // world units in front of the camera

    engine::Ref<BaseArea> startArea;
    engine::Ref<BaseArea> endArea;
    Orientation orientation = Orientation::Vertical;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    std::string animation;
    bool isLoop = false;
    std::int32_t track = 0;

    bool startDrag() const { return startDrag_; }
    bool isComplete() const { return isComplete_; }

    // The scrub fraction along one coordinate: 0 at the start, 1 at (or past) the end.
    static float CalculateVerticalPercentage(engine::Vec2 startAreaPos, engine::Vec2 endAreaPos,
                                             engine::Vec2 pos);
    static float CalculateHorizontalPercentage(engine::Vec2 startAreaPos, engine::Vec2 endAreaPos,
                                               engine::Vec2 pos);
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    engine::Vec3 FingerWorld(const engine::Finger& finger) const;
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);

    engine::Ref<engine::Camera> camera_;
    bool startDrag_ = false;
    bool isComplete_ = false;
    FingerHandlers handlers_;

    TB_REFLECT(DragSpineAnim, "VisualFlow", VisualAction) {
        type.Field("startArea", &DragSpineAnim::startArea)
            .Field("endArea", &DragSpineAnim::endArea)
            .Field("orientation", &DragSpineAnim::orientation)
            .Field("skeletonAnimation", &DragSpineAnim::skeletonAnimation)
            .Field("animation", &DragSpineAnim::animation)
            .Field("isLoop", &DragSpineAnim::isLoop)
            .Field("track", &DragSpineAnim::track);
    }
};

}  // namespace VisualFlow
