#include "levelflow/mechanics/TapMechanics.h"

#include <cmath>
#include <exception>

#include "engine/async/FrameWaits.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "framework/services/ServiceLocator.h"
#include "framework/vibration/IVibrationService.h"

namespace VisualFlow {

namespace {

void VibrateDefault() {
    if (auto vibration =
            Rook::Services::ServiceLocator::GetService<VibrationService::IVibrationService>())
        vibration->PlayLoopDefault();
}

// Waits for `complete` under the token; a cancellation ends the wait quietly, any other failure
// is handed back for the caller to rethrow after its clean-up.
engine::Task<std::exception_ptr> WaitQuietly(const bool& complete,
                                             engine::CancellationToken token) {
    try {
        co_await engine::WaitUntil([&complete] { return complete; }, token);
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

void RemoveTap(engine::EventToken& handler) {
    if (handler != 0)
        engine::Touch::fingerTap().Remove(handler);
    handler = 0;
}

}  // namespace

// TapArea --------------------------------------------------------------------------------------

engine::Task<> TapArea::OnInitializing() {
    co_await VisualAction::OnInitializing();
    path_ = {target ? target->Center() : engine::Vec3{}};
}

engine::Task<> TapArea::OnExecuting(engine::CancellationToken token) {
    complete = false;
    RemoveTap(tapHandler_);
    tapHandler_ = engine::Touch::fingerTap().Add([this](const engine::Finger& f) { OnTap(f); });
    auto failure = co_await WaitQuietly(complete, token);
    RemoveTap(tapHandler_);
    if (failure)
        std::rethrow_exception(failure);
}

void TapArea::OnTap(const engine::Finger& finger) {
    if (target && target->ContainsScreenPosition(finger.screenPosition(), engine::Camera::main())) {
        VibrateDefault();
        complete = true;
    }
}

void TapArea::Dispose() {
    VisualAction::Dispose();
    RemoveTap(tapHandler_);
}

// TapScreen ------------------------------------------------------------------------------------

engine::Task<> TapScreen::OnExecuting(engine::CancellationToken token) {
    complete = false;
    RemoveTap(tapHandler_);
    tapHandler_ =
        engine::Touch::fingerTap().Add([this](const engine::Finger&) { complete = true; });
    auto failure = co_await WaitQuietly(complete, token);
    RemoveTap(tapHandler_);
    if (failure)
        std::rethrow_exception(failure);
}

void TapScreen::Dispose() {
    VisualAction::Dispose();
    RemoveTap(tapHandler_);
}

// Swipe ----------------------------------------------------------------------------------------

SwipeDirection SwipeDirectionOf(engine::Vec2 delta) {
    if (std::fabs(delta.y) > std::fabs(delta.x))
        return delta.y > 0.f ? SwipeDirection::Up : SwipeDirection::Down;
    return delta.x > 0.f ? SwipeDirection::Right : SwipeDirection::Left;
}

engine::Task<> Swipe::OnExecuting(engine::CancellationToken token) {
    complete = false;
    RemoveHandler();
    swipeHandler_ =
        engine::Touch::fingerSwipe().Add([this](const engine::Finger& f) { OnSwipe(f); });
    co_await engine::WaitUntil([this] { return complete; }, token);
    RemoveHandler();
}

void Swipe::OnSwipe(const engine::Finger& finger) {
    if (!startingArea ||
        !startingArea->ContainsScreenPosition(finger.startScreenPosition(), engine::Camera::main()))
        return;
    complete = SwipeDirectionOf(finger.swipeScreenDelta()) == direction;
}

void Swipe::RemoveHandler() {
    if (swipeHandler_ != 0)
        engine::Touch::fingerSwipe().Remove(swipeHandler_);
    swipeHandler_ = 0;
}

void Swipe::Dispose() {
    VisualAction::Dispose();
    RemoveHandler();
}

// ShakeDevice ----------------------------------------------------------------------------------

engine::Task<> ShakeDevice::OnExecuting(engine::CancellationToken token) {
    complete = false;
    KillRoutine();
    shakeRoutineHandle = engine::Timing::RunCoroutine(CheckShaking());
    auto failure = co_await WaitQuietly(complete, token);
    KillRoutine();
    if (failure)
        std::rethrow_exception(failure);
}

engine::Routine ShakeDevice::CheckShaking() {
    for (;;) {
        const engine::Vec3 a = engine::Input::acceleration();
        if (a.x * a.x + a.y * a.y + a.z * a.z > accelerationMagnitude * accelerationMagnitude) {
            engine::DeviceVibration::Vibrate();
            complete = true;
            co_return;
        }
        co_yield nullptr;
    }
}

void ShakeDevice::KillRoutine() {
    if (shakeRoutineHandle.IsValid())
        engine::Timing::KillCoroutines(shakeRoutineHandle);
    shakeRoutineHandle = {};
}

void ShakeDevice::Dispose() {
    VisualAction::Dispose();
    KillRoutine();
}

}  // namespace VisualFlow
