// Drag onto a place, scan and drag to scrub, driven by injected touches: success and failure
// drops, the pop-in scales, the scanner per execution, the scrub fraction, and how the handlers
// go away (end, cancel, destruction).
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Template.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/areas/CompositeArea.h"
#include "levelflow/mechanics/DragPlace.h"
#include "tests/levelflow/MechanicsSupport.h"
#include "tests/support/CopyingPools.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using engine::Vec3;
using namespace VisualFlow;

namespace {

// Finishes without waiting, so it never holds up whoever awaits it; the tests only read how often
// it ran.
class CountingAction : public VisualAction {
  public:
    int runs = 0;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken) override {
        ++runs;
        co_return;
    }
};

// Keeps every SetActive call in order, so `shown.back()` is the current state. Reading it needs at
// least one earlier call, since back() on an empty vector is undefined.
class TestHeader : public BaseHeaderGraphic {
  public:
    std::vector<bool> shown;
    engine::Bounds GraphicBounds() const override { return {}; }
    void SetActive(bool active) override { shown.push_back(active); }
};

class DragPlaceTest : public trickbox::testing::MechanicsTest {
  public:
    void SetUp() override {
        MechanicsTest::SetUp();
        pools = std::make_shared<trickbox::testing::CopyingPools>();
        // Registered for the scanner tests, which read the number of copies made from
        // `pools->spawns`.
        Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the pool service goes while the base fixture still
        // stands.
        Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
        MechanicsTest::TearDown();
    }
    // Finger down at `from`, moved to `to` and held there while the piece catches up.
    void Carry(Vec2 from, Vec2 to) {
        Touch::Inject(0, Pixel(from.x, from.y), true);
        // The down and these six repeats make seven injected states; the eight frames below cover
        // them with one to spare.
        for (int i = 0; i < 6; ++i)
            Touch::Inject(0, Pixel(to.x, to.y), true);
        Step(8);
    }
    // `at` should be the point where Carry ended, otherwise the release itself would move the
    // finger. The two frames let the drop and its actions run before the test looks.
    void Lift(Vec2 at) {
        Touch::Inject(0, Pixel(at.x, at.y), false);
        Step(2);
    }
    std::shared_ptr<trickbox::testing::CopyingPools> pools;
};

// DragToWorld ----------------------------------------------------------------------------------

struct World {
    Ref<DragToWorld> drag;
    Ref<engine::Transform> thing;
    Ref<TestHeader> header;
    // Wired to the pick-up, the failed drop and the solved drop in that order, so the three counts
    // tell which path a release took.
    Ref<CountingAction> started, ended, completed;
    int startEvents = 0, endEvents = 0, completeEvents = 0;
};

class DragToWorldTest : public DragPlaceTest {
  public:
    // The carrier (picked up, moved by its Draggable, header as its child) at the origin; the
    // thing it stands for at (2, 0) with a scale of 2; the place at (0, 3).
    World Make(const Ref<BaseArea>& place) {
        World w;
        auto thingGo = GameObject::Create("thing");
        thingGo->transform().SetPosition({2, 0, 0});
        // A designed scale other than 1 lets the test tell the pop-in at creation, which ends at
        // 1, from the one after a failed drop, which ends at 2.
        thingGo->transform().SetLocalScale({2, 2, 2});
        w.thing = Ref<engine::Transform>(&thingGo->transform());
        auto go = GameObject::Create("carrier");
        // Switched off before the components are added, so that they wake at the SetActive(true)
        // below with every field already set.
        go->SetActive(false);
        go->AddComponent<engine::BoxCollider2D>();
        auto selectable = go->AddComponent<engine::Selectable>();
        go->AddComponent<Draggable>();
        // A child of the carrier, so the header travels with the drag and its centre can be tested
        // against the place.
        w.header = GameObject::Create("header", &go->transform())->AddComponent<TestHeader>();
        w.drag = go->AddComponent<DragToWorld>();
        w.drag->targetTransform = w.thing;
        w.drag->selectable = selectable;
        w.drag->headerGraphic = w.header;
        w.drag->targetArea = place;
        w.started = GameObject::Create("s")->AddComponent<CountingAction>();
        w.ended = GameObject::Create("e")->AddComponent<CountingAction>();
        w.completed = GameObject::Create("c")->AddComponent<CountingAction>();
        w.drag->startDragAction = w.started;
        w.drag->endDragAction = w.ended;
        w.drag->completeDrag = w.completed;
        go->SetActive(true);
        return w;
    }
};

TEST_F(DragToWorldTest, ADropOnThePlaceOccupiesItAndADropElsewhereSpringsBack) {
    auto place = Box({0, 3, 0});
    World w = Make(place);
    int start = 0, end = 0, done = 0;
    w.drag->startDrag.AddListener([&] { ++start; });
    w.drag->endDrag.AddListener([&] { ++end; });
    w.drag->completedEvent.AddListener([&] { ++done; });
    // The thing pops in from 0 to 1 over 0.4 s at creation, whatever its designed scale.
    EXPECT_EQ(w.thing->localScale(), (Vec3{0, 0, 0}));
    // These frames must see the whole 0.4 s pop-in through; a drag started earlier would mix the
    // two scale animations.
    Step(24);
    EXPECT_NEAR(w.thing->localScale().x, 1.f, 1e-5f);

    auto run = w.drag->Execute({});
    // One frame for the execution to start listening before the first finger goes down.
    Step();
    // A drop beside the place: the thing comes back popping to its own scale of 2.
    Carry({0, 0}, {0, 1.5f});
    // While the carrier is held the thing it stands for is hidden, so only one of the two is seen.
    EXPECT_FALSE(w.thing->gameObject().activeSelf());
    EXPECT_EQ(w.header->shown.back(), true);
    EXPECT_EQ(w.started->runs, 1);
    Lift({0, 1.5f});
    EXPECT_TRUE(w.thing->gameObject().activeSelf());
    // The carrier goes back to the origin at once, which is why the second Carry can start from
    // (0, 0) again.
    EXPECT_EQ(w.drag->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(w.header->shown.back(), false);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(w.ended->runs, 1);
    // Two frames after the release the new pop-in is still below 1, so it did start over from a
    // small scale.
    EXPECT_LT(w.thing->localScale().x, 1.f);
    Step(24);
    EXPECT_NEAR(w.thing->localScale().x, 2.f, 1e-5f);
    // A miss does not end the execution; the same run takes the next drop.
    EXPECT_FALSE(run.IsCompleted());

    // A drop with the header's centre on the place: solved, the place taken, carrier off.
    Carry({0, 0}, {0, 3});
    Lift({0, 3});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(w.drag->Completed());
    // A taken place is one that is no longer active, so it cannot accept a second piece.
    EXPECT_FALSE(place->Active());
    EXPECT_FALSE(w.drag->gameObject().activeSelf());
    EXPECT_FALSE(w.thing->gameObject().activeSelf());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(w.completed->runs, 1);
    EXPECT_EQ(end, 1);  // no failure step after the success
    // Two pick-ups, one failed drop and one solved drop give start 2, end 1 and done 1.
    EXPECT_EQ(start, 2);
    // A solved drag must leave the global touch events empty, or later tests would run its
    // handlers.
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
}

TEST_F(DragToWorldTest, APlaceSwitchedOffUnderTheHeaderStillTakesTheDropAndCompositesOccupyWhereItFell) {
    // A composite of two boxes side by side: only the one under the drop is taken.
    auto left = Box({-0.5f, 3, 0});
    auto right = Box({0.5f, 3, 0});
    auto compositeGo = GameObject::Create("both");
    compositeGo->SetActive(false);
    auto composite = compositeGo->AddComponent<CompositeArea>();
    // The composite only refers to the boxes; they are not its children, so switching its object
    // off leaves their own state alone.
    composite->areas = {Ref<BaseArea>(left.get()), Ref<BaseArea>(right.get())};
    compositeGo->SetActive(true);
    World w = Make(Ref<BaseArea>(composite.get()));
    auto run = w.drag->Execute({});
    Step();
    // Lands on the centre of the right box and one unit from the centre of the left. The frames
    // inside Carry must run before the switch-off below, as they record the header as inside.
    Carry({0, 0}, {0.5f, 3});
    composite->SetActive(false);  // `inside` keeps the value of the last update while active
    Lift({0.5f, 3});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // Occupying the composite passes on to the box under the drop, and the other one stays free
    // for a later piece.
    EXPECT_TRUE(left->Active());
    EXPECT_FALSE(right->Active());
}

TEST_F(DragToWorldTest, CancelledOrDestroyedItLeavesNoHandlerBehind) {
    World w = Make(Box({0, 3, 0}));
    CancellationTokenSource cts;
    auto run = w.drag->Execute(cts.Token());
    Step();
    // The waiting execution holds exactly one update handler, which gives the zero counts below
    // something to be compared with.
    EXPECT_EQ(Touch::fingerUpdate().Count(), 1u);
    cts.Cancel();
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());  // ends quietly
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    // The listener on the piece's own Selectable has to go as well, not just those on the global
    // touch events.
    EXPECT_EQ(w.drag->selectable->selected.Count(), 0u);

    // A cancelled drag can be executed again and attaches its handlers anew.
    auto again = w.drag->Execute({});
    Step();
    Carry({0, 0}, {0, 1});
    // Destroyed with the finger still down, in the middle of a drag. Destroy is given a frame to
    // take effect before the counts are read.
    engine::Object::Destroy(w.drag.get());
    Step();
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
    Lift({0, 1});  // nothing left to call
    // A handler left behind would run on the destroyed component at this release, and its error
    // would show up in the log.
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

// Scan -----------------------------------------------------------------------------------------

class ScanTest : public DragPlaceTest {
  public:
    void SetUp() override {
        DragPlaceTest::SetUp();
        // Built detached, as a source for copies and not as a piece in the scene. It carries the
        // collider, Selectable and Draggable because the Scan receives nothing but this template.
        auto root = GameObject::CreateDetached("Scanner");
        root->AddComponent<engine::BoxCollider2D>();
        root->AddComponent<engine::Selectable>();
        root->AddComponent<Draggable>();
        scanner = {"Scanner", std::make_shared<engine::ObjectTemplate>(root)};
    }
    Ref<Scan> Make(const Ref<BaseArea>& target) {
        auto go = GameObject::Create("scan");
        go->SetActive(false);
        go->transform().SetPosition({1, 0, 0});
        auto scan = go->AddComponent<Scan>();
        scan->target = target;
        scan->scannerTemplate = scanner;
        // Relative to the scan object: 1 + (-1) puts the spawned scanner at world x = 0, where the
        // tests' finger goes down.
        scan->scannerStartingPosition = {-1, 0, 0};
        go->SetActive(true);
        return scan;
    }
    engine::AssetRef<engine::ObjectTemplate> scanner;
};

TEST_F(ScanTest, TheScannerDroppedOverTheTargetSolvesItAndAMissLeavesItWhereItFell) {
    auto target = Box({0, 3, 0});
    auto scan = Make(target);
    int ends = 0, completions = 0;
    scan->endDrag.AddListener([&] { ++ends; });
    scan->onCompleted.AddListener([&] { ++completions; });
    auto run = scan->Execute({});
    // The scanner exists as soon as Execute returns, before any frame has run.
    ASSERT_TRUE(scan->scannerTrans());
    EXPECT_EQ(scan->scannerTrans()->position(), (Vec3{0, 0, 0}));
    // Parented to the scan, so switching the scan off later hides the scanner too.
    EXPECT_EQ(&scan->scannerTrans()->parent()->gameObject(), &scan->gameObject());
    Step();

    Carry({0, 0}, {0, 1.5f});
    Lift({0, 1.5f});
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(scan->scannerTrans()->position().y, 1.5f, 1e-4f);  // stays where it fell
    // The drag moves the child alone; the scan object keeps its place.
    EXPECT_EQ(scan->transform().position(), (Vec3{1, 0, 0}));

    // The pick-up starts at y = 1.5 because a missed scanner is not sent back. A finger at the
    // origin would no longer hit it as it did the first time.
    Carry({0, 1.5f}, {0, 3});
    Lift({0, 3});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ends, 2);  // raised after every drop
    EXPECT_FALSE(target->Active());
    EXPECT_FALSE(scan->gameObject().activeSelf());
    // The scanner is still there to be asked, but hidden through its parent, hence
    // activeInHierarchy and not activeSelf.
    EXPECT_FALSE(scan->scannerTrans()->gameObject().activeInHierarchy());
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
}

TEST_F(ScanTest, EachExecutionSpawnsAScannerAndACancelEndsQuietly) {
    auto scan = Make(Box({0, 3, 0}));
    CancellationTokenSource cts;
    auto first = scan->Execute(cts.Token());
    // Cancelled before any frame has passed since the start; the step below lets the run notice
    // it.
    cts.Cancel();
    Step();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    auto second = scan->Execute({});
    EXPECT_EQ(pools->spawns, 2);
    // The cancelled run's scanner is neither reused nor removed, so the scan ends up with two
    // children.
    EXPECT_EQ(scan->transform().childCount(), 2);
    EXPECT_EQ(Touch::fingerUpdate().Count(), 1u);  // only the running execution's

    scan->scannerTemplate = {};
    auto third = scan->Execute({});
    // A missing template does not throw out of Execute; the failure travels in the task and
    // surfaces when its result is asked for.
    EXPECT_THROW(third.Result(), engine::NullReferenceException);
}

// DragSpineAnim --------------------------------------------------------------------------------

constexpr const char* kLever = R"({
  "name": "lever", "bones": [{"name": "root"}], "slots": [], "skins": [],
  "animations": [{"name": "pull", "duration": 2.0}]
})";

// The expected value is (p - s) / (e - s) clamped to 0..1: s = 2, e = -2, p = 1 gives -1 / -4 =
// 0.25, and p = -3 gives 1.25, cut to 1. When start and end coincide the division has no answer,
// and the last case expects 1.
TEST(DragSpineAnimFraction, FollowsTheCoordinateBetweenTheAreasEitherWay) {
    struct Case {
        // Start, end and finger coordinate along the tested axis, then the expected fraction.
        float s, e, p, f;
    };
    const std::vector<Case> cases = {
        {2, -2, 0, 0.5f}, {2, -2, -3, 1}, {2, -2, 3, 0}, {2, -2, -2, 1}, {2, -2, 1, 0.25f},
        {-1, 3, 2, 0.75f}, {-1, 3, -5, 0}, {-1, 3, 3, 1}, {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The other axis holds 9, 9 and 0, so a calculation that read the wrong coordinate would
        // miss the expected values.
        EXPECT_FLOAT_EQ(DragSpineAnim::CalculateVerticalPercentage({9, c.s}, {9, c.e}, {0, c.p}),
                        c.f)
            << c.s << " " << c.e << " " << c.p;
        EXPECT_FLOAT_EQ(
            DragSpineAnim::CalculateHorizontalPercentage({c.s, 9}, {c.e, 9}, {c.p, 0}), c.f);
    }
}

class DragSpineAnimTest : public DragPlaceTest {
  public:
    void SetUp() override {
        DragPlaceTest::SetUp();
        skeleton = GameObject::Create("lever")->AddComponent<engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(engine::SkeletonData::FromJson(kLever, "lever"));
        auto go = GameObject::Create("scrub");
        go->SetActive(false);
        scrub = go->AddComponent<DragSpineAnim>();
        // Start and end lie 4 units apart and the animation lasts 2 s, so each unit of finger
        // travel downwards is worth 0.5 s.
        scrub->startArea = Box({0, 2, 0});
        scrub->endArea = Box({0, -2, 0});
        scrub->skeletonAnimation = skeleton;
        scrub->animation = "pull";
        go->SetActive(true);
    }
    // The scrub position is read from the entry's start time. Call it only once track 0 has an
    // entry, as GetCurrent(0) is null before the first scrub.
    float Shown() const { return skeleton->animationState().GetCurrent(0)->animationStart(); }
    Ref<engine::SkeletonAnimation> skeleton;
    Ref<DragSpineAnim> scrub;
};

TEST_F(DragSpineAnimTest, DraggingFromTheStartScrubsTheAnimationAndTheEndSolvesIt) {
    auto run = scrub->Execute({});
    // Down outside the start area: nothing scrubs.
    Touch::Inject(0, Pixel(0, 0), true);
    Touch::Inject(0, Pixel(0, -1), true);
    Touch::Inject(0, Pixel(0, -1), false);
    Step(3);
    EXPECT_FALSE(scrub->startDrag());
    // A touch that began elsewhere must not even put the animation on the track.
    EXPECT_EQ(skeleton->animationState().GetCurrent(0), nullptr);

    // Down inside the start area, then to y = 0: (0 - 2) / (-2 - 2) = 0.5 of the way.
    Touch::Inject(0, Pixel(0, 2), true);
    Touch::Inject(0, Pixel(0, 0), true);
    Step(2);
    auto entry = skeleton->animationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(Shown(), 1.f);  // half of 2 s
    // A time scale of 0 keeps the track from playing on by itself, and a mix of 0 shows the pose
    // at once instead of blending into it.
    EXPECT_EQ(entry->timeScale(), 0.f);
    EXPECT_EQ(entry->mixDuration(), 0.f);
    Step(5);
    EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->animationTime(), 1.f);  // frozen
    // (2.8 - 2) / -4 = -0.2, which is clamped to 0.
    Touch::Inject(0, Pixel(0, 2.8f), true);  // above the start: back to the first frame
    Step();
    EXPECT_FLOAT_EQ(Shown(), 0.f);
    // (-3 - 2) / -4 = 1.25, which is clamped to 1 and so shows the full 2 s.
    Touch::Inject(0, Pixel(0, -3), true);  // past the end, outside the end area
    Step();
    EXPECT_FLOAT_EQ(Shown(), 2.f);
    // Reaching the last frame is not enough; the finger has to be inside the end area.
    EXPECT_FALSE(scrub->isComplete());
    // Lifting does not end the scrub: a new finger anywhere goes on with it.
    Touch::Inject(0, Pixel(0, -3), false);
    // Finger 1 goes down outside the start area, which would be ignored had the scrub not started
    // already.
    Touch::Inject(1, Pixel(3, 0), true);
    Touch::Inject(1, Pixel(0, -2), true);
    Step(3);
    EXPECT_TRUE(scrub->isComplete());
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    // Solved for good: a second execution ends at its first test.
    auto again = scrub->Execute({});
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

TEST_F(DragSpineAnimTest, AnUnknownAnimationFailsTheHandlerNotTheFrameAndDisposeRemovesIt) {
    // The skeleton knows only "pull". Execute accepts the wrong name, and the failure comes with
    // the first move that scrubs.
    scrub->animation = "push";
    auto run = scrub->Execute({});
    Touch::Inject(0, Pixel(0, 2), true);
    Touch::Inject(0, Pixel(0, 1), true);
    Step(2);
    EXPECT_TRUE(log_->Contains("push")) << log_->Dump();  // the touch library logs the throw
    // The throw stays inside the touch handler, so the execution goes on waiting and only the
    // destruction below removes its handlers.
    EXPECT_FALSE(run.IsCompleted());
    engine::Object::Destroy(scrub.get());
    Step();
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
}

}  // namespace
