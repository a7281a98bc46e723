// The touch library: injected fingers, the order of their events, taps and swipes, positions.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Drives the touch library with injected samples, one engine step at a time, and compares what it
// raises with expected lines of text. The fixture subscribes one recorder per event kind, and they
// all append to the same trace, so a single comparison checks both the finger data and the order
// across kinds. A test queues samples with Touch::Inject, then calls Frame() to run the step that
// consumes them and read its lines. Tests that need more than the text add listeners of their own
// or look at Touch::fingers() after a step.
class TouchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the listener for one kind. It keeps only the label's pointer, which stays valid
        // because the labels below are string literals, and it writes through this, so it must not
        // be called once the fixture is gone.
        auto note = [this](const char* what) {
            return [this, what](const Finger& f) {
                trace.push_back(fmt::format("{} {} ({},{})", what, f.index(), f.screenPosition().x,
                                            f.screenPosition().y));
            };
        };
        subs_.push_back(Touch::fingerDown().Add(note("down")));
        subs_.push_back(Touch::fingerUpdate().Add(note("update")));
        subs_.push_back(Touch::fingerUp().Add(note("up")));
        subs_.push_back(Touch::fingerTap().Add(note("tap")));
        subs_.push_back(Touch::fingerSwipe().Add(note("swipe")));
    }
    // One frame; what the touch library raised in it.
    std::vector<std::string> Frame() {
        // Lines left by an earlier plain Step() would otherwise be counted to this frame.
        trace.clear();
        Step();
        return trace;
    }
    using Lines = std::vector<std::string>;
    Lines trace;
    // Declared after trace, so these handles are destroyed before the vector their listeners write
    // to.
    std::vector<Subscription> subs_;
};

TEST_F(TouchTest, OneTouchRaisesDownUpdatesThenTapAndUpAtTheLift) {
    Touch::Inject(0, {10, 20}, true);
    EXPECT_EQ(Frame(), (Lines{"down 0 (10,20)", "update 0 (10,20)"}));
    EXPECT_EQ(Frame(), (Lines{"update 0 (10,20)"}));  // held still: one update per frame
    Touch::Inject(0, {12, 21}, true);
    EXPECT_EQ(Frame(), (Lines{"update 0 (12,21)"}));
    // The lift frame is the fourth, three frames after the down: 3/60 = 0.05 s, well under the
    // default tap threshold of 0.3 s.
    Touch::Inject(0, {13, 21}, false);
    EXPECT_EQ(Frame(), (Lines{"tap 0 (13,21)", "up 0 (13,21)"}));  // no update at the lift
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_TRUE(Touch::fingers().empty());
}

TEST_F(TouchTest, FingersAreRaisedKindByKindInTheOrderTheyWentDown) {
    Touch::Inject(3, {300, 0}, true);
    Touch::Inject(1, {100, 0}, true);
    // Finger 3 was injected first, yet 1 leads: fingers that land in the same frame are ordered by
    // index.
    EXPECT_EQ(Frame(),
              (Lines{"down 1 (100,0)", "down 3 (300,0)", "update 1 (100,0)", "update 3 (300,0)"}));
    Touch::Inject(2, {200, 0}, true);
    Touch::Inject(1, {100, 0}, false);
    // Finger 2 landed a frame later, so it follows 3 despite its lower index. Finger 1 is lifting
    // and gets no update.
    EXPECT_EQ(Frame(), (Lines{"down 2 (200,0)", "update 3 (300,0)", "update 2 (200,0)",
                              "tap 1 (100,0)", "up 1 (100,0)"}));
    // A lifted finger stays listed through its lift frame, and is gone the next.
    ASSERT_EQ(Touch::fingers().size(), 3u);
    EXPECT_TRUE(Touch::GetFinger(1)->up());
    Step();
    ASSERT_EQ(Touch::fingers().size(), 2u);
    EXPECT_EQ(Touch::GetFinger(3)->index(), 3);
    EXPECT_EQ(Touch::GetFinger(1), nullptr);
}

TEST_F(TouchTest, SamplesOfOneFingerAreTakenOnePerFrame) {
    // A press and release that arrive between two frames still make a down frame and a tap.
    Touch::Inject(0, {5, 5}, true);
    // Waits behind the press for the second step, so the tap is one frame old although both
    // samples arrived together.
    Touch::Inject(0, {5, 5}, false);
    EXPECT_EQ(Frame(), (Lines{"down 0 (5,5)", "update 0 (5,5)"}));
    EXPECT_EQ(Frame(), (Lines{"tap 0 (5,5)", "up 0 (5,5)"}));
    // A lift of a finger that is not down does nothing.
    Touch::Inject(4, {1, 1}, false);
    EXPECT_EQ(Frame(), Lines{});
}

// One row of the gesture table. Each row sets both thresholds, so none depends on the defaults or
// on the row before it.
struct GestureCase {
    const char* name;
    int heldFrames;  // frames between the down frame and the lift frame
    Vec2 move;       // from the start to the lift
    float tapThreshold;
    float swipeThreshold;
    const char* expected;  // "tap", "swipe" or "neither"
};

// Age is judged first: past tapThreshold a lift is neither, however far it went. Within it, a
// distance of at least swipeThreshold is a swipe and less is a tap. A move of (30,39) is about
// 49.2 long and taps; (30,40) is exactly 50 and swipes. With 30 held frames the age is 31/60,
// about 0.52 s: too old for 0.3 but not for 1.
TEST_F(TouchTest, ALiftIsATapASwipeOrNeitherByAgeAndDistance) {
    // Frames are 1/60 s: the lift frame's age is (heldFrames + 1) / 60.
    const std::vector<GestureCase> cases = {
        {"quick and still", 0, {0, 0}, 0.3f, 50, "tap"},
        {"quick, moved under the threshold", 3, {30, 39}, 0.3f, 50, "tap"},
        {"quick, moved exactly the threshold", 3, {30, 40}, 0.3f, 50, "swipe"},
        {"quick and far", 5, {-200, 10}, 0.3f, 50, "swipe"},
        {"slow and still", 30, {0, 0}, 0.3f, 50, "neither"},
        {"slow and far", 30, {0, 400}, 0.3f, 50, "neither"},
        {"a longer tap threshold", 30, {0, 0}, 1.f, 50, "tap"},
        {"swipe threshold 0: a still lift swipes", 0, {0, 0}, 0.3f, 0, "swipe"},
    };
    for (const auto& c : cases) {
        Touch::settings().tapThreshold = c.tapThreshold;
        Touch::settings().swipeThreshold = c.swipeThreshold;
        Touch::Inject(0, {500, 500}, true);
        // The first step is the down frame, the others hold the finger still; the lift is then
        // consumed by Frame().
        Step(1 + c.heldFrames);
        Touch::Inject(0, Vec2{500, 500} + c.move, false);
        const Lines lift = Frame();
        const std::string last = fmt::format("up 0 ({},{})", 500 + c.move.x, 500 + c.move.y);
        const Lines expected =
            std::string(c.expected) == "neither"
                ? Lines{last}
                : Lines{fmt::format("{} 0 ({},{})", c.expected, 500 + c.move.x, 500 + c.move.y),
                        last};
        EXPECT_EQ(lift, expected) << c.name;
        // Lets the lifted finger leave the list, so the next row's index 0 starts as a new touch.
        Step();
    }
}

TEST_F(TouchTest, TheFingerRecordCarriesStartLastDeltaAndRealAge) {
    std::vector<Finger> seen;
    // Both listeners store copies, so each entry keeps the finger as it was in its own frame.
    auto sub132 = Touch::fingerSwipe().Add([&](const Finger& f) { seen.push_back(f); });
    auto sub133 = Touch::fingerUpdate().Add([&](const Finger& f) { seen.push_back(f); });
    Touch::Inject(7, {100, 100}, true);
    Step();
    Time::SetTimeScale(0.f);  // ages run on real time
    Touch::Inject(7, {130, 90}, true);
    Step();
    Touch::Inject(7, {190, 60}, false);
    Step();
    // The update of the down frame, the update of the move, then the swipe; the lift adds no
    // update.
    ASSERT_EQ(seen.size(), 3u);
    const Finger& moved = seen[1];
    EXPECT_FALSE(moved.down());
    EXPECT_TRUE(moved.touching());
    EXPECT_EQ(moved.lastScreenPosition(), (Vec2{100, 100}));
    EXPECT_EQ(moved.screenDelta(), (Vec2{30, -10}));
    EXPECT_NEAR(moved.age(), 1.f / 60.f, 1e-6f);
    const Finger& swipe = seen[2];
    EXPECT_TRUE(swipe.up());
    EXPECT_FALSE(swipe.touching());
    EXPECT_TRUE(swipe.swipe());
    EXPECT_EQ(swipe.startScreenPosition(), (Vec2{100, 100}));
    // Measured from the start at (100,100), not from the previous sample at (130,90), which would
    // give (60,-30).
    EXPECT_EQ(swipe.swipeScreenDelta(), (Vec2{90, -40}));
    EXPECT_NEAR(swipe.age(), 2.f / 60.f, 1e-6f);
    EXPECT_EQ(seen[0].serial(), swipe.serial());
    // The next touch of the same index is another finger.
    Touch::Inject(7, {0, 0}, true);
    Step();
    EXPECT_NE(Touch::GetFinger(7)->serial(), swipe.serial());
}

TEST_F(TouchTest, WorldPositionsGoThroughTheGivenOrTheMainCamera) {
    Screen::SetSize(1000, 1000);
    auto go = GameObject::Create("Camera");
    go->transform().SetPosition({0, 0, -10});
    auto main = go->AddComponent<Camera>();
    auto other = GameObject::Create("Other")->AddComponent<Camera>();
    other->SetOrthographicSize(1.f);
    other->SetEnabled(false);  // not the main camera
    Finger f(0, {750, 500});
    const Vec3 viaMain = f.GetWorldPosition(10.f);
    // On a screen 1000 wide, x = 750 is halfway from the centre to the right edge; 2.5 is half of
    // a half-width of 5. The other camera has size 1, hence 0.5 below.
    EXPECT_NEAR(viaMain.x, 2.5f, 1e-5f);
    EXPECT_NEAR(viaMain.z, 0.f, 1e-5f);
    EXPECT_NEAR(f.GetWorldPosition(4.f, other).x, 0.5f, 1e-5f);
    EXPECT_NEAR(f.GetRay().origin.x, 2.5f, 1e-5f);

    Object::DestroyImmediate(go.get());
    // The remaining camera is disabled and does not stand in: the result is the zero vector, with
    // an error logged.
    EXPECT_EQ(f.GetWorldPosition(10.f), Vec3{});
    EXPECT_TRUE(log_->Contains(LogType::Error, "no camera"));
}

TEST_F(TouchTest, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
    auto sub183 = Touch::fingerDown().Add([](const Finger&) { throw std::runtime_error("listener broke"); });
    Touch::Inject(0, {1, 2}, true);
    // The fixture's recorder still has its down line, and the updates after the throw are still
    // raised.
    EXPECT_EQ(Frame(), (Lines{"down 0 (1,2)", "update 0 (1,2)"}));
    EXPECT_TRUE(log_->Contains("listener broke"));
}

TEST_F(TouchTest, ANewEngineStartsWithNoFingersListenersOrChangedSettings) {
    Touch::settings().tapThreshold = 5.f;
    Input::SetAcceleration({3, 0, 0});
    Touch::Inject(0, {1, 1}, true);
    Step();
    trace.clear();
    // Destroyed first on purpose: a plain assignment would construct the second engine while the
    // first still exists.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_FLOAT_EQ(Touch::settings().tapThreshold, 0.3f);
    EXPECT_EQ(Input::acceleration(), Input::kRestingAcceleration);
    EXPECT_TRUE(Touch::fingerDown().Empty());
    Touch::Inject(1, {1, 1}, true);
    Step();
    // Finger 0, held down in the old engine, must not be carried over.
    ASSERT_EQ(Touch::fingers().size(), 1u);
    EXPECT_EQ(Touch::fingers()[0].index(), 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TouchTest, AccelerationIsWhatWasLastSet) {
    EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, -1}));
    Input::SetAcceleration({0.5f, 2.f, -1.f});
    // A frame passes between setting and reading, so a value reset at each step would be caught.
    Step();
    EXPECT_EQ(Input::acceleration(), (Vec3{0.5f, 2.f, -1.f}));
}

}  // namespace
