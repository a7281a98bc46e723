#pragma once
// The simplest interaction mechanics: tap inside an area, tap anywhere, swipe from an area in a
// direction, shake the device.
//
// Each one runs RunMechanic (levelflow/core/Mechanic.h): it clears `complete`, adds its input
// handler (or starts its check routine), waits until `complete` is set (tested once per frame
// under the token), then removes the handler. On
// cancellation TapArea, TapScreen and ShakeDevice end normally after their clean-up; Swipe lets
// the cancellation out and keeps its handler until the component is disposed. Every handler is
// removed by Dispose at the latest, so none runs on a destroyed component.
#include <vector>

#include "engine/async/Routine.h"
#include "engine/event/Subscription.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"
#include "levelflow/areas/BaseArea.h"
#include "levelflow/core/ActionInterfaces.h"
#include "levelflow/core/VisualAction.h"

namespace VisualFlow {

// A tap inside `target` (seen through the main camera) vibrates with the vibration service's
// default vibration and completes. The area's Active flag is not consulted.
class TapArea : public VisualAction, public IPathHint, public IMechanic {
  public:
    engine::Ref<BaseArea> target;
    bool complete = false;

    const std::vector<engine::Vec3>& Path() const override { return path_; }
    void Dispose() override;

  protected:
    engine::Task<> OnInitializing() override;
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void OnTap(const engine::Finger& finger);
    std::vector<engine::Vec3> path_;
    engine::Subscription tapHandler_;

    TB_REFLECT(TapArea, "VisualFlow", VisualAction) { type.Field("target", &TapArea::target); }
};

// Any tap completes.
class TapScreen : public VisualAction, public IMechanic {
  public:
    bool complete = false;
    void Dispose() override;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    engine::Subscription tapHandler_;

    TB_REFLECT(TapScreen, "VisualFlow", VisualAction) {}
};

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };
TB_ENUM(SwipeDirection, Up, Down, Right, Left);

// The direction of a swipe's screen delta: vertical when |dy| > |dx| (Up when dy > 0), else
// horizontal (Right when dx > 0, so (0, 0) is Left).
SwipeDirection SwipeDirectionOf(engine::Vec2 delta);

// A swipe that starts in `startingArea` sets `complete` to whether it went in `direction`.
class Swipe : public VisualAction, public IMechanic {
  public:
    engine::Ref<BaseArea> startingArea;
    SwipeDirection direction = SwipeDirection::Up;
    bool complete = false;
    void Dispose() override;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    void OnSwipe(const engine::Finger& finger);
    engine::Subscription swipeHandler_;

    TB_REFLECT(Swipe, "VisualFlow", VisualAction) {
        type.Field("startingArea", &Swipe::startingArea).Field("direction", &Swipe::direction);
    }
};

// Completes when the squared length of the device's acceleration exceeds
// accelerationMagnitude², after vibrating the device itself (not through the service).
class ShakeDevice : public VisualAction, public IMechanic {
  public:
    float accelerationMagnitude = 0.f;
    bool complete = false;
    engine::CoroutineHandle shakeRoutineHandle;
    void Dispose() override;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override;

  private:
    engine::Routine CheckShaking();
    void KillRoutine();

    TB_REFLECT(ShakeDevice, "VisualFlow", VisualAction) {
        type.Field("accelerationMagnitude", &ShakeDevice::accelerationMagnitude);
    }
};

}  // namespace VisualFlow
