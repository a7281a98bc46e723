/*
 * Runs three finger mechanics: DragToWorld drops an object into an area, Scan moves a pooled
 * scanner over a target, and DragSpineAnim scrubs an animation as a finger moves between two
 * areas. Each hooks its handlers when executed and waits through WaitForFlag for a flag that those
 * handlers set. In the first two, finger updates store whether the tested point is inside, a lift
 * only deselects, and the deselect handler acts on the stored result.
 */
#include "levelflow/mechanics/DragPlace.h"

#include <cmath>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/tween/Shortcuts.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace VisualFlow {

namespace {

// Waits until `flag` is set (once per frame, under the token) without clearing it first; a
// cancellation ends quietly. The handlers are dropped however the wait ended, then any other
// failure goes on.
engine::Task<> WaitForFlag(const bool& flag, engine::CancellationToken token,
                           std::function<void()> unsubscribe) {
    // Holding the failure lets one unsubscribe call serve every way out of the wait. The rethrow
    // comes last, so the handlers are already gone when the caller sees the exception.
    std::exception_ptr failure;
    try {
        // `flag` refers to a member of the caller, which must therefore outlive the wait. A flag
        // that is already set ends it at the first test.
        co_await engine::WaitUntil([&flag] { return flag; }, token);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        failure = std::current_exception();
    }
    unsubscribe();
    if (failure)
        std::rethrow_exception(failure);
}

// Unlike BaseDrag's helper of the same name, this one does not check whether the action is already
// executing.
void StartOptional(const engine::Ref<VisualAction>& action, engine::CancellationToken token) {
    if (action)
        action->Execute(token).Forget();
}

void PopIn(engine::Transform& target, engine::Vec3 to) {
    // The scale is set to zero first so that the tween grows from nothing; OutBack runs slightly
    // past the end scale before settling on it.
    target.SetLocalScale({0.f, 0.f, 0.f});
    engine::DOScale(target, to, DragToWorld::kPopSeconds).SetEase(engine::Ease::OutBack);
}

}  // namespace

// DragToWorld ----------------------------------------------------------------------------------

engine::Task<> DragToWorld::OnInitializing() {
    co_await VisualAction::OnInitializing();
    dragTranslate_ = GetComponent<Draggable>();
    dragTranslate_->SetEnabled(false);
    trans_ = engine::Ref<engine::Transform>(&transform());
    startingPos_ = transform().position();
    // Read before PopIn sets the scale to zero; in the other order a missed drop would bring the
    // graphic back at scale zero.
    startingScale_ = targetTransform->localScale();
    PopIn(*targetTransform, {1.f, 1.f, 1.f});
}

engine::Task<> DragToWorld::OnExecuting(engine::CancellationToken token) {
    token_ = token;
    handlers_.OnSelection(*selectable, [this](const engine::Finger&) { OnSelected(); },
                          [this] { OnDeselected(); });
    handlers_.OnFingers(this, nullptr, &DragToWorld::OnFingerUpdate, &DragToWorld::OnFingerUp);
    co_await WaitForFlag(complete, token, [this] { handlers_.Reset(); });
}

// While the object is held, the header stands in for the resting graphic; OnDeselected shows the
// graphic again only after a miss.
void DragToWorld::OnSelected() {
    targetTransform->gameObject().SetActive(false);
    headerGraphic->SetActive(true);
    dragTranslate_->SetEnabled(true);
    StartOptional(startDragAction, token_);
    startDrag.Invoke();
}

void DragToWorld::OnFingerUpdate(const engine::Finger&) {
    if (!selectable || !selectable->isSelected() || !targetArea || !targetArea->Active())
        return;
    // The header's centre is tested, not this object's position, so the header's customPivot
    // decides where a drop counts. The point is stored because Occupy needs it later.
    checkPos_ = headerGraphic->Center().xy();
    inside_ = targetArea->ContainsWorldSpace(checkPos_);
}

void DragToWorld::OnFingerUp(const engine::Finger&) {
    // Placing or returning the object is left to OnDeselected, so a deselection from any other
    // source takes the same path.
    if (selectable && selectable->isSelected())
        selectable->Deselect();
}

void DragToWorld::OnDeselected() {
    dragTranslate_->SetEnabled(false);
    headerGraphic->SetActive(false);
    if (inside_) {
        complete = true;
        StartOptional(completeDrag, token_);
        completedEvent.Invoke();
        // Uses the point from the last update that tested the area, so the spot occupied is the
        // one that passed the test.
        targetArea->Occupy(checkPos_);
        gameObject().SetActive(false);
        return;
    }
    targetTransform->gameObject().SetActive(true);
    // After a miss the object goes home before its graphic grows back, so the pop is seen at the
    // starting place.
    trans_->SetPosition(startingPos_);
    PopIn(*targetTransform, startingScale_);
    StartOptional(endDragAction, token_);
    endDrag.Invoke();
}

void DragToWorld::Dispose() {
    VisualAction::Dispose();
    handlers_.Reset();
}

// Scan -----------------------------------------------------------------------------------------

engine::Task<> Scan::OnInitializing() {
    co_await VisualAction::OnInitializing();
    trans_ = engine::Ref<engine::Transform>(&transform());
    startingPos_ = transform().position();
}

engine::Task<> Scan::OnExecuting(engine::CancellationToken token) {
    auto pools = Rook::Services::ServiceLocator::GetService<Rook::Pools::IPoolService>();
    // The pool is required: without it the action fails here, before any handler has been hooked.
    if (!pools)
        throw engine::NullReferenceException();
    // A scanner is spawned on each execution, which is why its Selectable and Draggable are looked
    // up here and not when the action initialises.
    auto scanner = pools->Spawn(engine::Ref<engine::GameObject>(&scannerTemplate->root()));
    scannerTrans_ = engine::Ref<engine::Transform>(&scanner->transform());
    scannerTrans_->SetParent(trans_.operator->(), true);
    // Set after parenting, because a local position is measured from the parent.
    scannerTrans_->SetLocalPosition(scannerStartingPosition);
    selectable_ = scanner->GetComponent<engine::Selectable>();
    dragTranslate_ = scanner->GetComponent<Draggable>();
    dragTranslate_->SetEnabled(false);

    token_ = token;
    handlers_.OnSelection(*selectable_, [this](const engine::Finger&) { OnSelected(); },
                          [this] { OnDeselected(); });
    handlers_.OnFingers(this, nullptr, &Scan::OnFingerUpdate, &Scan::OnFingerUp);
    co_await WaitForFlag(complete, token, [this] { handlers_.Reset(); });
}

void Scan::OnSelected() {
    dragTranslate_->SetEnabled(true);
    StartOptional(startDragAction, token_);
    startDrag.Invoke();
}

void Scan::OnFingerUpdate(const engine::Finger&) {
    if (!selectable_ || !selectable_->isSelected() || !target || !target->Active() ||
        !scannerTrans_)
        return;
    checkPos_ = scannerTrans_->position().xy();
    inside_ = target->ContainsWorldSpace(checkPos_);
}

void Scan::OnFingerUp(const engine::Finger&) {
    if (selectable_ && selectable_->isSelected())
        selectable_->Deselect();
}

void Scan::OnDeselected() {
    if (dragTranslate_)
        dragTranslate_->SetEnabled(false);
    if (inside_) {
        complete = true;
        onCompleted.Invoke();
        target->Occupy(checkPos_);
        gameObject().SetActive(false);
    }
    trans_->SetPosition(startingPos_);
    StartOptional(endDragAction, token_);
    endDrag.Invoke();
}

void Scan::Dispose() {
    VisualAction::Dispose();
    handlers_.Reset();
}

// DragSpineAnim --------------------------------------------------------------------------------

namespace {
// Gives the share of the way from s to e that p has covered, held between 0 and 1, in either
// direction. From s = 4 to e = 0, p = 3 gives 1 / 4 = 0.25 and p = 5 gives 0. When s equals e, the
// comparisons in the else branch return 1 or 0 first, so the division by zero is not reached.
float Fraction(float s, float e, float p) {
    if (s > e) {
        if (p <= e)
            return 1.f;
        if (p >= s)
            return 0.f;
    } else {
        if (p >= e)
            return 1.f;
        if (p <= s)
            return 0.f;
    }
    return std::fabs(p - s) / std::fabs(e - s);
}
}  // namespace

float DragSpineAnim::CalculateVerticalPercentage(engine::Vec2 s, engine::Vec2 e, engine::Vec2 p) {
    return Fraction(s.y, e.y, p.y);
}

float DragSpineAnim::CalculateHorizontalPercentage(engine::Vec2 s, engine::Vec2 e,
                                                   engine::Vec2 p) {
    return Fraction(s.x, e.x, p.x);
}

engine::Task<> DragSpineAnim::OnInitializing() {
    co_await VisualAction::OnInitializing();
    // Looked up once, so a later change of the main camera is not followed.
    camera_ = engine::Camera::main();
}

engine::Task<> DragSpineAnim::OnExecuting(engine::CancellationToken token) {
    handlers_.OnFingers(this, &DragSpineAnim::OnFingerDown, &DragSpineAnim::OnFingerUpdate, nullptr);
    co_await WaitForFlag(isComplete_, token, [this] { handlers_.Reset(); });
}

engine::Vec3 DragSpineAnim::FingerWorld(const engine::Finger& finger) const {
    return finger.GetWorldPosition(kFingerDistance, camera_);
}

void DragSpineAnim::OnFingerDown(const engine::Finger& finger) {
    // Updates have no effect until a finger has gone down inside startArea.
    if (startArea->ContainsWorldSpace(FingerWorld(finger).xy()))
        startDrag_ = true;
}

void DragSpineAnim::OnFingerUpdate(const engine::Finger& finger) {
    if (!startDrag_ || isComplete_)
        return;
    const engine::Vec2 p = FingerWorld(finger).xy();
    const engine::Vec2 s = startArea->transform().position().xy();
    const engine::Vec2 e = endArea->transform().position().xy();
    float f = 0.f;
    switch (orientation) {
        case Orientation::Vertical:
            f = CalculateVerticalPercentage(s, e, p);
            break;
        case Orientation::Horizontal:
            f = CalculateHorizontalPercentage(s, e, p);
            break;
    }
    // The animation is set again on each update and frozen with a time scale of 0, so the finger
    // alone decides the pose. A mix duration of 0 shows that pose at once, without blending from
    // the entry before.
    auto entry = skeletonAnimation->animationState().SetAnimation(track, animation, isLoop);
    entry->SetTimeScale(0.f);
    entry->SetMixDuration(0.f);
    // With f = 0.25 and an animation of 2 seconds, the pose shown is the one at 0.5 seconds.
    const float time = f * entry->animation().duration();
    entry->SetAnimationStart(time);
    entry->SetAnimationLast(time);
    // Completion depends on the area, not on f: f can reach 1 along one axis while the finger is
    // still beside endArea.
    if (endArea->ContainsWorldSpace(p))
        isComplete_ = true;
}

void DragSpineAnim::Dispose() {
    VisualAction::Dispose();
    handlers_.Reset();
}

}  // namespace VisualFlow
