// Tap, swipe and shake mechanics driven by injected touches and acceleration readings.
#include <gtest/gtest.h>

#include "engine/async/FrameWaits.h"
#include "engine/async/Routine.h"
#include "engine/input/Input.h"
#include "levelflow/mechanics/CheckCorrectArea.h"
#include "levelflow/mechanics/TapMechanics.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using namespace VisualFlow;

namespace {

// Starts tap, swipe and shake mechanics, feeds them touches and acceleration readings, and checks
// which input ends the wait and what the player feels. Each mechanic is built inactive,
// configured, then activated, and begins to listen when Execute is called. Vibration is watched at
// two levels, the service and the device beneath it, because a shake reaches the device without
// the service. The later tests end the wait from outside, by a cancelled token or by destroying
// the object, and compare listener counts and running routines to show that nothing is left
// behind.
class TapSwipeShakeTest : public trickbox::testing::MechanicsTest {
  public:
    // configure runs while the object is inactive, so the fields are in place before activation;
    // adding the component to an active object would activate it with empty fields. An absent
    // configure is skipped, because calling an empty std::function throws.
    template <typename T>
    Ref<T> Make(const std::function<void(T&)>& configure = {}) {
        auto go = GameObject::Create("mechanic");
        go->SetActive(false);
        auto action = go->AddComponent<T>();
        if (configure)
            configure(*action);
        go->SetActive(true);
        return action;
    }
};

TEST_F(TapSwipeShakeTest, TapAreaCompletesOnATapInsideEvenWhenTheAreaIsOccupied) {
    auto area = Box({1, 1, 0});
    auto tap = Make<TapArea>([&](TapArea& t) { t.target = area; });
    // The mechanic offers its path as a single point, the position of the target area.
    ASSERT_EQ(tap->Path().size(), 1u);
    EXPECT_EQ(tap->Path()[0], (engine::Vec3{1, 1, 0}));

    auto run = tap->Execute({});
    // A tap beside the area neither ends the wait nor vibrates, so the single vibration counted
    // later belongs to the tap that hit.
    Tap(Pixel(-1, -1));  // outside: nothing
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_EQ(vibration->defaults, 0);
    // Occupied while the mechanic already waits: the tap is judged by position only, not by
    // whether the area is free.
    area->Occupy({1, 1});
    Tap(Pixel(1.2f, 0.8f));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(tap->Completed());
    EXPECT_EQ(vibration->defaults, 1);
    // The handler is gone: later taps vibrate no more.
    Tap(Pixel(1, 1));
    EXPECT_EQ(vibration->defaults, 1);
}

TEST_F(TapSwipeShakeTest, TapAreaRespectsTheVibrationSwitchAndTapScreenTakesAnyTap) {
    vibration->SetEnable(false);
    auto tap = Make<TapArea>([&](TapArea& t) { t.target = Box({0, 0, 0}); });
    auto run = tap->Execute({});
    Tap(Pixel(0, 0));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(vibration->defaults, 0);
    // The device is checked as well as the service, so the switch must silence the whole way down.
    // The tap still completes the action.
    EXPECT_TRUE(device->records().empty());

    vibration->SetEnable(true);
    auto screen = Make<TapScreen>();
    auto anywhere = screen->Execute({});
    // Frames alone must not end the wait; only a tap does.
    Step(3);
    EXPECT_FALSE(anywhere.IsCompleted());
    Tap({3, 997});
    EXPECT_TRUE(anywhere.IsCompletedSuccessfully());
    EXPECT_EQ(vibration->defaults, 0);  // no vibration for a screen tap
}

// Vertical wins only when |dy| is strictly larger than |dx|; otherwise the sign of dx decides, and
// zero falls to Left. So (60, 60) is Right, (0, 0) is Left, and (10, -11) is Down because 11
// exceeds 10.
TEST_F(TapSwipeShakeTest, SwipeDirectionIsVerticalOnlyWhenDyOutweighsDx) {
    struct Case {
        Vec2 delta;
        SwipeDirection expected;
    };
    const Case cases[] = {
        {{0, 80}, SwipeDirection::Up},     {{0, -80}, SwipeDirection::Down},
        {{80, 0}, SwipeDirection::Right},  {{-80, 0}, SwipeDirection::Left},
        {{60, 60}, SwipeDirection::Right}, {{-60, 60}, SwipeDirection::Left},
        {{0, 0}, SwipeDirection::Left},    {{10, -11}, SwipeDirection::Down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delta.x << "," << c.delta.y);
        EXPECT_EQ(SwipeDirectionOf(c.delta), c.expected);
    }
}

TEST_F(TapSwipeShakeTest, SwipeFromTheAreaCompletesOnlyInItsDirection) {
    engine::Touch::settings().swipeThreshold = 0.f;  // so that a (0, 0) lift is a swipe
    struct Case {
        const char* name;
        SwipeDirection direction;
        Vec2 delta;
        bool completes;
    };
    const Case cases[] = {
        {"up", SwipeDirection::Up, {0, 120}, true},
        {"down", SwipeDirection::Down, {5, -120}, true},
        {"right", SwipeDirection::Right, {120, 0}, true},
        {"left", SwipeDirection::Left, {-120, 30}, true},
        {"diagonal counts as horizontal", SwipeDirection::Up, {100, 100}, false},
        {"diagonal right", SwipeDirection::Right, {100, 100}, true},
        {"no movement is left", SwipeDirection::Left, {0, 0}, true},
        {"wrong way", SwipeDirection::Down, {0, 120}, false},
    };
    // Each case gets its own area and mechanic, and one swipe from outside before the one that
    // counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = Box({0, 0, 0});
        auto swipe = Make<Swipe>([&](Swipe& s) {
            s.startingArea = area;
            s.direction = c.direction;
        });
        auto run = swipe->Execute({});
        // This is a long downward swipe, so in the "down" case the direction is right and only the
        // starting point keeps it from completing.
        SwipeFrom(Pixel(3, 3), {0, -300});  // starts outside: changes nothing
        EXPECT_FALSE(run.IsCompleted());
        SwipeFrom(Pixel(0, 0), c.delta);
        EXPECT_EQ(run.IsCompletedSuccessfully(), c.completes);
        // Cases that do not complete are still waiting here. Left alive, they would hear the
        // swipes of the next case, whose area lies at the same place.
        engine::Object::DestroyImmediate(&swipe->gameObject());
        engine::Object::DestroyImmediate(&area->gameObject());
    }
}

// Works through the shake in order: a reading on the threshold, one above it, then the frame on
// which the wait ends. The service is switched off first, so the recorded vibration must have gone
// straight to the device.
TEST_F(TapSwipeShakeTest, ShakeNeedsMoreThanTheMagnitudeAndVibratesTheDeviceDirectly) {
    vibration->SetEnable(false);
    auto shake = Make<ShakeDevice>([](ShakeDevice& s) { s.accelerationMagnitude = 2.f; });
    auto run = shake->Execute({});
    // The handle is valid only while the check routine runs, and must be invalid again once the
    // action has ended.
    EXPECT_TRUE(shake->shakeRoutineHandle.IsValid());
    engine::Input::SetAcceleration({0, 0, 2});  // exactly the threshold: no
    Step(3);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_TRUE(device->records().empty());
    engine::Input::SetAcceleration({1.2f, 0, 1.7f});  // 1.44 + 2.89 > 4
    Step();  // the check routine runs after the frame's task phase: the wait ends next frame
    EXPECT_EQ(device->records().size(), 1u);
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // The strong reading is still set during this second frame, yet no second vibration follows:
    // the routine stops at its first hit.
    EXPECT_EQ(device->records().size(), 1u);
    EXPECT_EQ(vibration->defaults, 0);
    EXPECT_FALSE(shake->shakeRoutineHandle.IsValid());
}

// How the tap, swipe and shake mechanics end on a normal end and on cancellation, and that their
// handlers are gone once the action ended or the component was destroyed.
TEST_F(TapSwipeShakeTest, CancellationEndsTapsAndShakesButNotSwipes) {
    // completedWhenCancelled separates two ways to end: the action treats the cancel as a normal
    // finish, with its exit event, or the cancel passes through and leaves the action unfinished.
    struct Case {
        const char* name;
        std::function<Ref<VisualAction>()> make;
        bool completedWhenCancelled;
    };
    const Case cases[] = {
        {"TapArea",
         [&] {
             return Ref<VisualAction>(Make<TapArea>([&](TapArea& t) {
                 t.target = Box({0, 0, 0});
             }));
         },
         true},
        {"TapScreen", [&] { return Ref<VisualAction>(Make<TapScreen>()); }, true},
        {"ShakeDevice",
         [&] {
             // The threshold is set high so that the cancel, not a shake, ends the wait.
             return Ref<VisualAction>(
                 Make<ShakeDevice>([](ShakeDevice& s) { s.accelerationMagnitude = 5.f; }));
         },
         true},
        {"Swipe",
         [&] {
             return Ref<VisualAction>(Make<Swipe>([&](Swipe& s) {
                 s.startingArea = Box({0, 0, 0});
             }));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are taken before the mechanic exists and compared with the counts after it is
        // destroyed, so handlers that others registered do not disturb the result.
        const auto tapsBefore = engine::Touch::fingerTap().Count();
        const auto swipesBefore = engine::Touch::fingerSwipe().Count();
        auto action = c.make();
        int exits = 0;
        // The listener refers to a local of this loop pass; that holds because the action is
        // destroyed before the pass ends.
        action->onExit.AddListener([&exits] { ++exits; });
        CancellationTokenSource source;
        auto run = action->Execute(source.Token());
        // One frame passes before the cancel, so the token is cancelled in the middle of a wait
        // and not before it began.
        Step();
        source.Cancel();
        Step();
        EXPECT_EQ(run.IsCompletedSuccessfully(), c.completedWhenCancelled);
        // For Swipe the cancel ends the task as cancelled: no exit event, not completed, and still
        // marked as executing. The other three finish with exactly one exit.
        EXPECT_EQ(run.IsCanceled(), !c.completedWhenCancelled);
        EXPECT_EQ(action->Completed(), c.completedWhenCancelled);
        EXPECT_EQ(action->IsExecuting(), !c.completedWhenCancelled);
        EXPECT_EQ(exits, c.completedWhenCancelled ? 1 : 0);
        // The call returns how many routines it stopped, so 0 means the shake had already ended
        // its own.
        EXPECT_EQ(engine::Timing::KillAllCoroutines(), 0);  // no check routine left
        engine::Object::DestroyImmediate(&action->gameObject());
        EXPECT_EQ(engine::Touch::fingerTap().Count(), tapsBefore);
        EXPECT_EQ(engine::Touch::fingerSwipe().Count(), swipesBefore);
    }
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

}  // namespace

// A mechanic destroyed while it waits takes its handler (and check routine) with it.
TEST_F(TapSwipeShakeTest, DestroyingAWaitingMechanicRemovesItsHandlers) {
    const auto tapsBefore = engine::Touch::fingerTap().Count();
    auto tap = Make<TapArea>([&](TapArea& t) { t.target = Box({0, 0, 0}); });
    auto shake = Make<ShakeDevice>([](ShakeDevice& s) { s.accelerationMagnitude = 5.f; });
    auto tapRun = tap->Execute({});
    auto shakeRun = shake->Execute({});
    Step();
    // One more handler although two mechanics wait: the tap listens for touches, while the shake
    // polls the acceleration from its routine.
    EXPECT_EQ(engine::Touch::fingerTap().Count(), tapsBefore + 1);
    engine::Object::DestroyImmediate(&tap->gameObject());
    engine::Object::DestroyImmediate(&shake->gameObject());
    EXPECT_EQ(engine::Touch::fingerTap().Count(), tapsBefore);
    EXPECT_EQ(engine::Timing::KillAllCoroutines(), 0);
    // Both inputs would have fired the destroyed mechanics: 9 lies above the threshold of 5, and
    // the tap lands where the area is. Silence at the service and the device shows that neither
    // listens any more.
    engine::Input::SetAcceleration({0, 9, 0});
    Tap(Pixel(0, 0));
    EXPECT_EQ(vibration->defaults, 0);
    EXPECT_TRUE(device->records().empty());
}

// CheckCorrectArea: the branch follows the area's own flag; a cancellation of the chosen action
// fails it (no exit), an empty choice ends at once.

namespace {

// Stands in for a branch of CheckCorrectArea. The test decides when it ends through release, and
// runs tells which branch was started and how often.
class WaitsForRelease : public VisualAction {
  public:
    bool release = false;
    int runs = 0;

  protected:
    // The run is counted before the wait, so a run that is later cancelled counts too. The token
    // goes into the wait, which lets a cancel end it while release is still false.
    engine::Task<> OnExecuting(engine::CancellationToken token) override {
        ++runs;
        co_await engine::WaitUntil([this] { return release; }, token);
    }

    TB_REFLECT(WaitsForRelease, "Tests.LevelFlow.Mechanics", VisualAction) {}
};

// Runs one check action four times, changing the area or the choices in between. A free area leads
// to executedAction, an occupied one to completedAction.
TEST_F(TapSwipeShakeTest, CheckCorrectAreaRunsTheBranchOfTheAreaState) {
    auto area = Box({0, 0, 0});
    auto free = GameObject::Create("free")->AddComponent<WaitsForRelease>();
    auto taken = GameObject::Create("taken")->AddComponent<WaitsForRelease>();
    auto check = Make<CheckCorrectArea>([&](CheckCorrectArea& c) {
        c.correctArea = area;
        c.executedAction = free;
        c.completedAction = taken;
    });
    // Both branches are released in advance, so only the choice is tested here and neither run can
    // hang.
    free->release = taken->release = true;
    auto first = check->Execute({});
    Step();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(free->runs, 1);
    // Occupying the area turns off the flag that the check reads, so the next run takes the other
    // branch.
    area->Occupy({0, 0});
    auto second = check->Execute({});
    Step();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(taken->runs, 1);

    check->completedAction = {};
    // With the area still occupied the choice is the emptied field; the task is finished without a
    // frame and without an error.
    EXPECT_TRUE(check->Execute({}).IsCompletedSuccessfully());

    // Making the area active again leads back to the first branch, whose action now has to wait
    // because release is taken away.
    area->SetActive(true);
    free->release = false;
    CancellationTokenSource source;
    auto cancelled = check->Execute(source.Token());
    Step();
    source.Cancel();
    Step();
    // The cancel reaches the chosen action through the token handed on to it, and its cancelled
    // end becomes the end of the check, which stays marked as executing.
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(check->Completed());
    EXPECT_TRUE(check->IsExecuting());
}

}  // namespace
