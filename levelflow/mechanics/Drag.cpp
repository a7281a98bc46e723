/*
 * Runs the drags that move one piece with a finger. BaseDrag owns the shared flow: selection
 * enables the Draggable, finger updates let the subclass test the piece against its area, and a
 * lift deselects the piece before the subclass judges the release. Subclasses report success by
 * setting `complete`, which the coroutine in OnExecuting polls before it cleans up. The result of
 * each area test stays in a member, because the release reads it instead of testing again.
 */
#include "levelflow/mechanics/Drag.h"

#include "engine/async/FrameWaits.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "framework/audio/IAudioService.h"
#include "framework/services/ServiceLocator.h"
#include "levelflow/core/Mechanic.h"

namespace VisualFlow {

namespace {

// Without an audio service the sound is skipped and the drag still ends normally.
void PlayFound() {
    if (auto audio = Rook::Services::ServiceLocator::GetService<AudioService::IAudioService>())
        audio->PlaySound("SFX_Found");
}

}  // namespace

// Draggable ------------------------------------------------------------------------------------

void Draggable::Awake() {
    DragTranslate::Awake();
    // Locked axes are pulled back to this point, so moving the piece after it wakes does not move
    // the lock.
    startingPos = transform().position();
}

void Draggable::Update() {
    DragTranslate::Update();
    if (!LockX && !LockY)
        return;
    engine::Transform& t = transform();
    const engine::Vec3 position = t.position();
    engine::Vec3 target = position;
    if (LockX)
        target.x = startingPos.x;
    if (LockY)
        target.y = startingPos.y;
    const engine::Vec3 toTarget = target - position;
    const float distance = toTarget.magnitude();
    const float maxStep = kPullBackSpeed * engine::Time::deltaTime();
    // With a frame of 0.02 s the step is at most 50 * 0.02 = 1 unit: a piece 4 units off covers a
    // quarter of the way, one 0.5 off lands exactly on the target. Landing when within reach
    // prevents overshoot and keeps a distance of 0 out of the division.
    if (distance <= maxStep || distance == 0.f)
        t.SetPosition(target);
    else
        t.SetPosition(position + toTarget * (maxStep / distance));
}

// BaseHeaderGraphic ----------------------------------------------------------------------------

void BaseHeaderGraphic::Awake() {
    trans = customPivot ? customPivot : engine::Ref<engine::Transform>(&transform());
    SetActive(false);
}

// Falls back to the object's own transform while `trans` is empty, so a call before Awake works
// but ignores customPivot.
engine::Vec3 BaseHeaderGraphic::Center() const {
    return trans ? trans->position() : transform().position();
}

engine::Bounds MeshHeader::GraphicBounds() const {
    return meshRenderer->bounds();
}

void MeshHeader::SetActive(bool active) {
    gameObject().SetActive(active);
}

engine::Bounds SpriteHeader::GraphicBounds() const {
    return spriteRenderer->bounds();
}

void SpriteHeader::SetActive(bool active) {
    spriteRenderer->SetEnabled(active);
}

// BaseDrag -------------------------------------------------------------------------------------

engine::Task<> BaseDrag::OnInitializing() {
    co_await VisualAction::OnInitializing();
    dragTranslate->SetEnabled(false);
    // Subclasses read targetTransform for their path, so they must await this method before
    // building it.
    if (!targetTransform)
        targetTransform = engine::Ref<engine::Transform>(&dragTranslate->transform());
    if (!dragFxTrans && checkFx) {
        // A highlight set in the level data wins; the resource is loaded only when none is set and
        // checkFx asks for one.
        if (auto fx = engine::Resources::Load<engine::ObjectTemplate>("Drag_HighlightFx")) {
            auto copy = engine::Instantiate(*fx);
            copy->SetActive(false);
            copy->transform().SetParent(&transform(), true);
            dragFxTrans = engine::Ref<engine::Transform>(&copy->transform());
        }
    }
}

engine::Task<> BaseDrag::OnExecuting(engine::CancellationToken token) {
    // Kept for the optional actions, which the handlers start later from outside this coroutine.
    token_ = token;
    handlers_.OnSelection(*selectable, [this](const engine::Finger& f) { SelectHandler(f); },
                          [this] { DeselectHandler(); });
    handlers_.OnFingers(this, nullptr, &BaseDrag::FingerUpdateHandler, &BaseDrag::FingerUpHandler);
    try {
        co_await engine::WaitUntil([this] { return complete; }, token);
    } catch (...) {
        // A cancelled or failed drag ends normally, as a completed one does.
    }
    if (checkFx)
        SetHighlight(false);
    PlayFound();
    VibrateDefault();
    // The handlers go before the Deselect below, so DeselectHandler no longer answers it. That is
    // why the Draggable and the header are switched off by hand afterwards.
    handlers_.Reset();
    // The piece is put down for good: it cannot be dragged again after the wait.
    if (selectable)
        selectable->Deselect();
    if (dragTranslate)
        dragTranslate->SetEnabled(false);
    if (headerGraphic)
        headerGraphic->SetActive(false);
}

void BaseDrag::SelectHandler(const engine::Finger&) {
    VibrateDefault();
    dragTranslate->SetEnabled(true);
    OnDragStart();
    onStartDrag.Invoke();
    if (headerGraphic)
        headerGraphic->SetActive(true);
    if (checkFx) {
        // Moved before it is shown, so it does not appear at the place where the last drag left
        // it.
        MoveHighlight();
        SetHighlight(true);
    }
    StartOptional(startDragAction);
}

void BaseDrag::DeselectHandler() {
    dragTranslate->SetEnabled(false);
    if (headerGraphic)
        headerGraphic->SetActive(false);
}

void BaseDrag::FingerUpdateHandler(const engine::Finger& finger) {
    // Finger events are not tied to this piece, so those that arrive while it is not selected are
    // ignored.
    if (!selectable || !selectable->isSelected())
        return;
    OnDragUpdate(finger);
    if (checkFx)
        MoveHighlight();
}

void BaseDrag::FingerUpHandler(const engine::Finger& finger) {
    if (!selectable || !selectable->isSelected())
        return;
    selectable->Deselect();
    OnDragEnd(finger);
    onEndDrag.Invoke();
    if (checkFx)
        SetHighlight(false);
    StartOptional(endDragAction);
}

void BaseDrag::InvokeDragFailed() {
    complete = false;
    StartOptional(dragFailed);
}

void BaseDrag::StartOptional(const engine::Ref<VisualAction>& action) {
    // An action still running from an earlier drag is left to finish instead of being started a
    // second time.
    if (action && !action->IsExecuting())
        action->Execute(token_).Forget();
}

void BaseDrag::SetHighlight(bool on) {
    // Destruction is tested too, because Dispose also comes through here and the highlight's
    // object may be gone by then.
    if (dragFxTrans && !dragFxTrans->gameObject().destroyed())
        dragFxTrans->gameObject().SetActive(on);
}

void BaseDrag::MoveHighlight() {
    if (dragFxTrans && targetTransform)
        dragFxTrans->SetPosition(targetTransform->position());
}

void BaseDrag::Dispose() {
    VisualAction::Dispose();
    if (checkFx)
        SetHighlight(false);
    handlers_.Reset();
}

// DragIn ---------------------------------------------------------------------------------------

engine::Task<> DragIn::OnInitializing() {
    co_await BaseDrag::OnInitializing();
    // The path is a snapshot: later moves of the piece or the area do not change it.
    path_ = {targetTransform->position(), targetArea->Center()};
}

void DragIn::OnDragUpdate(const engine::Finger&) {
    if (!targetArea->Active())
        return;
    inside = targetArea->ContainsWorldSpace(TestedPoint());
    if (!checkTargetOnFingerUp && inside)
        InvokeDragComplete();
}

void DragIn::OnDragEnd(const engine::Finger&) {
    if (inside && checkTargetOnFingerUp)
        InvokeDragComplete();
    else
        InvokeDragFailed();
}

// DragLockAxis ---------------------------------------------------------------------------------

engine::Task<> DragLockAxis::OnInitializing() {
    co_await BaseDrag::OnInitializing();
    path_ = {targetTransform->position(), targetArea->Center()};
    // This only switches a lock on. If the level data already locks the other axis, both stay
    // locked and the piece is pulled back to its start.
    if (orientation == Orientation::Vertical)
        dragTranslate->LockX = true;
    else
        dragTranslate->LockY = true;
}

void DragLockAxis::OnDragUpdate(const engine::Finger&) {
    if (!targetArea->Active())
        return;
    inside = targetArea->ContainsWorldSpace(TestedPoint());
    if (!checkTargetOnFingerUp && inside)
        InvokeDragComplete();
}

void DragLockAxis::OnDragEnd(const engine::Finger&) {
    if (inside && checkTargetOnFingerUp)
        InvokeDragComplete();
}

// DragOut --------------------------------------------------------------------------------------

void DragOut::OnDragUpdate(const engine::Finger&) {
    if (!escapeArea->Active())
        return;
    // One point is tested, not the bounds of the piece, so it counts as out once its position
    // leaves the area, even if part of its graphic still overlaps.
    outside = !escapeArea->ContainsWorldSpace(TestedPoint());
    if (!checkTargetOnFingerUp && outside)
        InvokeDragComplete();
}

void DragOut::OnDragEnd(const engine::Finger&) {
    // `outside` starts false, so a release before any update has tested the piece does not
    // complete the drag.
    if (outside && checkTargetOnFingerUp)
        InvokeDragComplete();
}

}  // namespace VisualFlow
