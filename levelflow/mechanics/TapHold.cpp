/*
 * Turns the touch library's finger updates into a hold on an area and, in the spine subclass, held
 * time into an animation position. While RunMechanic waits on `complete`, OnFingerUpdate decides
 * whether the area is held and calls the subclass hooks OnStartHold and OnHold; the subclass ends
 * the wait through InvokeComplete. Initialising must come first, since it sets the camera used by
 * the area test.
 */
#include "levelflow/mechanics/TapHold.h"

#include <algorithm>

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

// BaseTapHold ----------------------------------------------------------------------------------

engine::Task<> BaseTapHold::OnInitializing() {
    currentCamera = engine::Camera::main();
    if (!dragFxTrans) {
        if (auto fx = engine::Resources::Load<engine::ObjectTemplate>("Drag_HighlightFx")) {
            auto copy = engine::Instantiate(*fx);
            copy->SetActive(false);
            copy->transform().SetParent(&transform(), true);
            dragFxTrans = engine::Ref<engine::Transform>(&copy->transform());
        }
    }
    co_return;
}

engine::Task<> BaseTapHold::OnExecuting(engine::CancellationToken token) {
    co_await RunMechanic(complete, MechanicCancel::LetsOut,
                         {[this] {
                              updateHandler_ = engine::Touch::fingerUpdate().Add(
                                  [this](const engine::Finger& f) { OnFingerUpdate(f); });
                              OnStartExecuting();
                          },
                          [this] { updateHandler_.Reset(); }},
                         token);
    // The finger is usually still down at completion, and with the handler removed no further
    // update would hide the highlight.
    SetHighlight(false);
}

bool BaseTapHold::FingerInside(const engine::Finger& finger) const {
    return finger.touching() &&
           targetArea->ContainsScreenPosition(finger.screenPosition(), currentCamera);
}

void BaseTapHold::OnFingerUpdate(const engine::Finger& finger) {
    if (!targetArea)
        return;
    const auto frame = engine::Time::frameCount();
    // The event comes once for each finger, so later updates in a frame reuse the first one's
    // decision. With A inside and B outside, B's update may come first: it scans both, finds A and
    // starts the hold; A's update then skips the scan and raises onHold.
    if (frame != decidedFrame_) {
        decidedFrame_ = frame;
        heldThisFrame_ = false;
        if (targetArea->Active() && !complete) {
            for (const auto& other : engine::Touch::fingers()) {
                if (FingerInside(other)) {
                    heldThisFrame_ = true;
                    break;
                }
            }
        }
        if (heldThisFrame_ && !inside) {
            inside = true;
            onStartHold.Invoke();
            OnStartHold();
            if (dragFxTrans)
                dragFxTrans->SetPosition(targetArea->transform().position());
            SetHighlight(true);
            VibrateDefault();
            if (auto audio =
                    Rook::Services::ServiceLocator::GetService<AudioService::IAudioService>())
                audio->PlaySound("SFX_Found");
        } else if (!heldThisFrame_) {
            inside = false;
            SetHighlight(false);
        }
    }
    // Tested again because the start callbacks, or another finger's OnHold in this frame, may have
    // set `complete` or switched the area off.
    if (heldThisFrame_ && !complete && targetArea->Active() && FingerInside(finger)) {
        onHold.Invoke();
        OnHold(finger);
    }
}

void BaseTapHold::InvokeComplete() {
    VibrateDefault();
    complete = true;
}

// Dispose calls this too, when the highlight object may already be destroyed, hence the second
// check.
void BaseTapHold::SetHighlight(bool on) {
    if (dragFxTrans && !dragFxTrans->gameObject().destroyed())
        dragFxTrans->gameObject().SetActive(on);
}

void BaseTapHold::Dispose() {
    SetHighlight(false);
    updateHandler_.Reset();
}

// HoldToPlaySpineAnimation ---------------------------------------------------------------------

engine::Task<> HoldToPlaySpineAnimation::OnInitializing() {
    co_await BaseTapHold::OnInitializing();
    // A hold has no travel, so the path starts and ends at the same point.
    const auto centre = targetArea ? targetArea->Center() : engine::Vec3{};
    path_ = {centre, centre};
}

void HoldToPlaySpineAnimation::OnStartExecuting() {
    currentLerpTime = 0.f;
}

void HoldToPlaySpineAnimation::OnStartHold() {}

void HoldToPlaySpineAnimation::OnHold(const engine::Finger&) {
    auto entry = skeletonAnimation->animationState().SetAnimation(track, animation, false);
    currentLerpTime += engine::Time::deltaTime();
    if (currentLerpTime > completeAnimDuration)
        currentLerpTime = completeAnimDuration;
    const float duration = entry->animation().duration();
    // Maps held time to animation time: 1 s held of 4 s, in a 2 s animation, gives 0.25 * 2 = 0.5
    // s. At full time the ratio is exactly 1, so t equals duration and the test below completes.
    const float t = std::clamp(currentLerpTime / completeAnimDuration, 0.f, 1.f) * duration;
    // SetAnimation runs on every call, so these are applied anew: scale 0 stops the pose from
    // advancing by itself, and mix 0 shows it at once instead of blending in.
    entry->SetTimeScale(0.f);
    entry->SetMixDuration(0.f);
    entry->SetAnimationStart(t);
    entry->SetAnimationLast(t);
    if (t >= duration)
        InvokeComplete();
}

}  // namespace VisualFlow
