#pragma once
// Drag mechanics: bring a piece into an area (DragIn), the same along one axis (DragLockAxis),
// take a piece out of an area (DragOut). The piece is moved by a Draggable (the touch library's
// drag-to-translate, with axis locks) and picked up through the touch library's Selectable.
//
// Executing a drag adds the select and deselect listeners and the finger-update and finger-up
// handlers, waits until `complete` is set (tested once per frame under the token), then cleans up
// however the wait ended: highlight off, the sound "SFX_Found" and the default vibration, every
// handler removed, the piece deselected, its Draggable disabled and the header hidden. A solved
// piece therefore no longer moves, and no release after the success can run the failure step.
// A cancellation or any other failure inside the wait is swallowed: the action ends normally
// and counts as completed. (Unlike RunMechanic, the run does not clear `complete` first: a drag
// executed again after it completed ends at the first test.)
//
// Picking up (selected): vibration, Draggable on, OnDragStart, onStartDrag, header shown,
// highlight moved under the piece and shown, startDragAction started when not executing.
// Dragging (a finger update while selected): OnDragUpdate, highlight follows the piece.
// Releasing (a finger lifted while selected): deselect (Draggable off, header hidden),
// OnDragEnd, onEndDrag, highlight off, endDragAction started when not executing.
// The optional actions run under the execution's token and are not awaited.
//
// The finger updates of the touch library come before the frame's Update, in which the Draggable
// moves the piece: each update tests the piece where the previous frame left it, and a release
// uses the result of the last update before it.
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/input/DragTranslate.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Renderer.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"
#include "levelflow/mechanics/FingerHandlers.h"

namespace VisualFlow {

// The touch library's drag-to-translate with axis locks. Each frame while enabled, after the
// finger's movement, the piece moves toward its position with x kept at startingPos.x (LockX)
// and y at startingPos.y (LockY), by at most 50 world units per second of scaled time: a locked
// axis is pulled back rather than snapped.
class Draggable : public engine::DragTranslate {
  public:
    static constexpr float kPullBackSpeed = 50.f;  // world units per second

    bool LockX = false;
    bool LockY = false;
    // The world position when the component woke.
    engine::Vec3 startingPos{};

    void Awake() override;
    void Update() override;

    TB_REFLECT(Draggable, "VisualFlow", engine::DragTranslate) {
        type.Field("LockX", &Draggable::LockX).Field("LockY", &Draggable::LockY);
    }
};

// A graphic shown while a piece is held. It hides itself when it wakes (so its object starts
// active in the level data; a MeshHeader whose object starts inactive would hide itself again
// the first time it is shown). Center is the world
// position of `customPivot` when set, else of its own transform.
class BaseHeaderGraphic : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> customPivot;

    // The world bounds of the graphic's renderer.
    virtual engine::Bounds GraphicBounds() const = 0;
    virtual void SetActive(bool active) = 0;
    engine::Vec3 Center() const;

    void Awake() override;

  protected:
    engine::Ref<engine::Transform> trans;

    TB_REFLECT(BaseHeaderGraphic, "VisualFlow", engine::Behaviour) {
        type.Field("customPivot", &BaseHeaderGraphic::customPivot);
    }
};

// A mesh header: shown and hidden by switching its own object.
class MeshHeader : public BaseHeaderGraphic {
  public:
    engine::Ref<engine::MeshRenderer> meshRenderer;

    engine::Bounds GraphicBounds() const override;
    void SetActive(bool active) override;

    TB_REFLECT(MeshHeader, "VisualFlow", BaseHeaderGraphic) {
        type.Field("meshRenderer", &MeshHeader::meshRenderer);
    }
};

// A sprite header: shown and hidden by enabling its sprite renderer only.
class SpriteHeader : public BaseHeaderGraphic {
  public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    engine::Bounds GraphicBounds() const override;
    void SetActive(bool active) override;

    TB_REFLECT(SpriteHeader, "VisualFlow", BaseHeaderGraphic) {
        type.Field("spriteRenderer", &SpriteHeader::spriteRenderer);
    }
};

class BaseDrag : public VisualAction, public IMechanic {
  public:
    // The transform dragged and tested; the Draggable's when left empty.
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Selectable> selectable;
    engine::Ref<Draggable> dragTranslate;
    engine::Ref<BaseHeaderGraphic> headerGraphic;
    engine::BoundEvent<> onStartDrag;
    engine::BoundEvent<> onEndDrag;
    engine::Ref<VisualAction> startDragAction;
    engine::Ref<VisualAction> endDragAction;
    engine::Ref<VisualAction> dragFailed;
    // Show the highlight under the piece: dragFxTrans, or a copy of the resource
    // "Drag_HighlightFx" made when the action initialises (none when that is missing).
    bool checkFx = false;
    bool complete = false;
    engine::Ref<engine::Transform> dragFxTrans;

    const engine::Ref<engine::Transform>& TargetTransform() const { return targetTransform; }
    const engine::Ref<Draggable>& GetDraggable() const { return dragTranslate; }

    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

    virtual void OnDragStart() = 0;
    virtual void OnDragUpdate(const engine::Finger& finger) = 0;
    virtual void OnDragEnd(const engine::Finger& finger) = 0;

    void InvokeDragComplete() { complete = true; }
    // Clears `complete` and starts dragFailed when it is not executing.
    void InvokeDragFailed();

    // The position the kinds test: the world position of targetTransform, in x and y.
    engine::Vec2 TestedPoint() const { return targetTransform->position().xy(); }

  private:
    void SelectHandler(const engine::Finger& finger);
    void DeselectHandler();
    void FingerUpdateHandler(const engine::Finger& finger);
    void FingerUpHandler(const engine::Finger& finger);
    void StartOptional(const engine::Ref<VisualAction>& action);
    void SetHighlight(bool on);
    void MoveHighlight();

    engine::CancellationToken token_;
    FingerHandlers handlers_;

    TB_REFLECT(BaseDrag, "VisualFlow", VisualAction) {
        type.Field("targetTransform", &BaseDrag::targetTransform)
            .Field("selectable", &BaseDrag::selectable)
            .Field("dragTranslate", &BaseDrag::dragTranslate)
            .Field("headerGraphic", &BaseDrag::headerGraphic)
            .Field("onStartDrag", &BaseDrag::onStartDrag)
            .Field("onEndDrag", &BaseDrag::onEndDrag)
            .Field("startDragAction", &BaseDrag::startDragAction)
            .Field("endDragAction", &BaseDrag::endDragAction)
            .Field("dragFailed", &BaseDrag::dragFailed)
            .Field("checkFx", &BaseDrag::checkFx)
            .Field("dragFxTrans", &BaseDrag::dragFxTrans);
    }
};

// Bring the piece into targetArea. Each update while the area is active records whether the
// piece is inside; without checkTargetOnFingerUp being inside completes at once, with it only a
// release inside completes. Every other release runs the failure step (while the drag waits).
class DragIn : public BaseDrag, public IPathHint {
  public:
    engine::Ref<BaseArea> targetArea;
    bool checkTargetOnFingerUp = false;
    bool inside = false;

    // The piece's position when the action initialised, then the area's centre.
    const std::vector<engine::Vec3>& Path() const override { return path_; }

  protected:
    engine::Task<> OnInitializing() override;
    void OnDragStart() override {}
    void OnDragUpdate(const engine::Finger& finger) override;
    void OnDragEnd(const engine::Finger& finger) override;

  private:
    std::vector<engine::Vec3> path_;

    TB_REFLECT(DragIn, "VisualFlow", BaseDrag) {
        type.Field("targetArea", &DragIn::targetArea)
            .Field("checkTargetOnFingerUp", &DragIn::checkTargetOnFingerUp);
    }
};

enum class Orientation { Vertical = 0, Horizontal = 1 };
TB_ENUM(Orientation, Vertical, Horizontal);

// As DragIn, with the piece sliding only vertically (Vertical locks x) or only horizontally
// (Horizontal locks y); a release outside the area does nothing.
class DragLockAxis : public BaseDrag, public IPathHint {
  public:
    engine::Ref<BaseArea> targetArea;
    Orientation orientation = Orientation::Vertical;
    bool checkTargetOnFingerUp = false;
    bool inside = false;

    const std::vector<engine::Vec3>& Path() const override { return path_; }

  protected:
    engine::Task<> OnInitializing() override;
    void OnDragStart() override {}
    void OnDragUpdate(const engine::Finger& finger) override;
    void OnDragEnd(const engine::Finger& finger) override;

  private:
    std::vector<engine::Vec3> path_;

    TB_REFLECT(DragLockAxis, "VisualFlow", BaseDrag) {
        type.Field("targetArea", &DragLockAxis::targetArea)
            .Field("orientation", &DragLockAxis::orientation)
            .Field("checkTargetOnFingerUp", &DragLockAxis::checkTargetOnFingerUp);
    }
};

// Take the piece out of escapeArea: as DragIn with "outside" for "inside", and a release that
// is not a success does nothing.
class DragOut : public BaseDrag {
  public:
    engine::Ref<BaseArea> escapeArea;
    bool checkTargetOnFingerUp = false;
    bool outside = false;

  protected:
    void OnDragStart() override {}
    void OnDragUpdate(const engine::Finger& finger) override;
    void OnDragEnd(const engine::Finger& finger) override;

  private:
    TB_REFLECT(DragOut, "VisualFlow", BaseDrag) {
        type.Field("escapeArea", &DragOut::escapeArea)
            .Field("checkTargetOnFingerUp", &DragOut::checkTargetOnFingerUp);
    }
};

}  // namespace VisualFlow
