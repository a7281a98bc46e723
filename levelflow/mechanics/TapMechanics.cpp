/*
 * Completes a level step on a tap, a swipe or a shake. Each mechanic gives RunMechanic its
 * `complete` flag with one step that starts listening and one that stops, and the input callback
 * or the polling routine sets the flag that ends the wait. The callbacks capture `this`, so
 * Dispose repeats the stop step for a wait that did not reach it.
 */
#include "levelflow/mechanics/TapMechanics.h"

#include <cmath>

#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "levelflow/core/Mechanic.h"

namespace VisualFlow {

// TapArea --------------------------------------------------------------------------------------

engine::Task<> TapArea::OnInitializing() {
    // The centre is copied once here, so the hint does not follow an area that moves later.
    path_ = {target ? target->Center() : engine::Vec3{}};
    co_return;
}

engine::Task<> TapArea::OnExecuting(engine::CancellationToken token) {
    co_await RunMechanic(
        complete, MechanicCancel::EndsQuietly,
        {[this] {
             tapHandler_ =
                 engine::Touch::fingerTap().Add([this](const engine::Finger& f) { OnTap(f); });
         },
         [this] { tapHandler_.Reset(); }},
        token);
}

void TapArea::OnTap(const engine::Finger& finger) {
    // The main camera is looked up at each tap, so a camera switched during the wait is respected.
    // A tap elsewhere changes nothing and the wait goes on.
    if (target && target->ContainsScreenPosition(finger.screenPosition(), engine::Camera::main())) {
        VibrateDefault();
        complete = true;
    }
}

void TapArea::Dispose() {
    tapHandler_.Reset();
}

// TapScreen ------------------------------------------------------------------------------------

engine::Task<> TapScreen::OnExecuting(engine::CancellationToken token) {
    co_await RunMechanic(
        complete, MechanicCancel::EndsQuietly,
        {[this] {
             tapHandler_ =
                 engine::Touch::fingerTap().Add([this](const engine::Finger&) { complete = true; });
         },
         [this] { tapHandler_.Reset(); }},
        token);
}

void TapScreen::Dispose() {
    tapHandler_.Reset();
}

// Swipe ----------------------------------------------------------------------------------------

SwipeDirection SwipeDirectionOf(engine::Vec2 delta) {
    // For (30, -50), 50 > 30 and y is negative, so Down. A tie such as (40, 40) fails the strict
    // test and counts as horizontal: Right.
    if (std::fabs(delta.y) > std::fabs(delta.x))
        return delta.y > 0.f ? SwipeDirection::Up : SwipeDirection::Down;
    return delta.x > 0.f ? SwipeDirection::Right : SwipeDirection::Left;
}

engine::Task<> Swipe::OnExecuting(engine::CancellationToken token) {
    co_await RunMechanic(
        complete, MechanicCancel::LetsOut,
        {[this] {
             swipeHandler_ =
                 engine::Touch::fingerSwipe().Add([this](const engine::Finger& f) { OnSwipe(f); });
         },
         [this] { swipeHandler_.Reset(); }},
        token);
}

void Swipe::OnSwipe(const engine::Finger& finger) {
    // Only the start of the swipe is tested, so it may end outside the area. Without an area no
    // swipe counts.
    if (!startingArea ||
        !startingArea->ContainsScreenPosition(finger.startScreenPosition(), engine::Camera::main()))
        return;
    // A swipe in another direction stores false, so the wait goes on and the player can try again.
    complete = SwipeDirectionOf(finger.swipeScreenDelta()) == direction;
}

void Swipe::Dispose() {
    swipeHandler_.Reset();
}

// ShakeDevice ----------------------------------------------------------------------------------

engine::Task<> ShakeDevice::OnExecuting(engine::CancellationToken token) {
    co_await RunMechanic(
        complete, MechanicCancel::EndsQuietly,
        {[this] { shakeRoutineHandle = engine::Timing::RunCoroutine(CheckShaking()); },
         [this] { KillRoutine(); }},
        token);
}

engine::Routine ShakeDevice::CheckShaking() {
    for (;;) {
        const engine::Vec3 a = engine::Input::acceleration();
        // Comparing squares avoids a square root: with a threshold of 2, (1, 2, 0) gives 5 > 4 and
        // completes, while (0, 1, 1) gives 2 and does not.
        if (a.x * a.x + a.y * a.y + a.z * a.z > accelerationMagnitude * accelerationMagnitude) {
            engine::DeviceVibration::Vibrate();
            complete = true;
            co_return;
        }
        // Hands control back between readings; without it the loop would never let the frame go
        // on.
        co_yield nullptr;
    }
}

void ShakeDevice::KillRoutine() {
    // Runs after the wait and again from Dispose, perhaps with no routine ever started, so the
    // handle is tested first and cleared afterwards.
    if (shakeRoutineHandle.IsValid())
        engine::Timing::KillCoroutines(shakeRoutineHandle);
    shakeRoutineHandle = {};
}

void ShakeDevice::Dispose() {
    KillRoutine();
}

}  // namespace VisualFlow
