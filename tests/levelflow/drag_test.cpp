// The drag mechanics driven by injected touches: every kind with and without the release check,
// dropped on its target, off it, or cancelled while held; the axis pull-back; the feedback and
// optional actions of a pick-up and a release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/physics2d/Collider2D.h"
#include "levelflow/mechanics/Drag.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using engine::Vec3;
using namespace VisualFlow;

namespace {

// Counts its executions; waits for `release` when `waits` is set.
class CountingAction : public VisualAction {
  public:
    int runs = 0;
    bool waits = false;
    // Polled through the captured `this`, so the action has to outlive its wait. Left false, only
    // the token ends it.
    bool release = false;

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override {
        ++runs;
        if (waits)
            co_await engine::WaitUntil([this] { return release; }, token);
    }
};

// Keeps every SetActive call in order. Waking adds the first entry, a false, so `shown.back()` can
// be read once the header exists.
class CountingHeader : public BaseHeaderGraphic {
  public:
    std::vector<bool> shown;
    engine::Bounds GraphicBounds() const override { return {}; }
    void SetActive(bool active) override { shown.push_back(active); }
};

enum class Kind { In, LockAxis, Out };
// For DragOut "on target" means outside the escape area, since there the piece is to leave an area
// and not to enter one.
enum class Drop { OnTarget, OffTarget, Cancelled };

const char* Name(Kind k) {
    return k == Kind::In ? "DragIn" : k == Kind::LockAxis ? "DragLockAxis" : "DragOut";
}
const char* Name(Drop d) {
    return d == Drop::OnTarget ? "on target" : d == Drop::OffTarget ? "off target" : "cancelled";
}

// Builds pieces and drags for the tests. A test sets `kind`, calls Action, fills in the area field
// of the concrete type and only then activates the object.
class DragMechanicsTest : public trickbox::testing::MechanicsTest {
  public:
    // A 1 x 1 piece at `at` that fingers select and a Draggable moves.
    Ref<Draggable> Piece(Vec3 at) {
        auto go = GameObject::Create("piece");
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>();
        go->AddComponent<engine::Selectable>();
        return go->AddComponent<Draggable>();
    }

    // The action on an inactive object, wired, then woken.
    template <typename T>
    Ref<T> Action(const Ref<Draggable>& piece, bool checkOnUp) {
        // `kind` names the object and does not choose the type; T does. The two are kept in step
        // by the caller.
        auto go = GameObject::Create(Name(kind));
        go->SetActive(false);
        auto drag = go->AddComponent<T>();
        drag->dragTranslate = piece;
        drag->selectable = piece->GetComponent<engine::Selectable>();
        drag->checkFx = true;
        drag->dragFxTrans = Ref<engine::Transform>(&GameObject::Create("fx")->transform());
        // Replaced at every call, so `failed` belongs to the drag made last and its count starts
        // from zero.
        failed = GameObject::Create("failed")->AddComponent<CountingAction>();
        drag->dragFailed = failed;
        drag->checkTargetOnFingerUp = checkOnUp;
        // Returned still inactive: the area is a field of the concrete class, and the caller has
        // to set it before the drag wakes.
        return drag;
    }

    Kind kind = Kind::In;
    Ref<CountingAction> failed;
};

// Down on the piece, move the finger, hold it still for a few frames.
void PickUpAndMove(DragMechanicsTest&, Vec2 from, Vec2 to, int holdFrames = 5) {
    // Only queues touches and steps no frame. The down, the move and the holds make 2 + holdFrames
    // states, 7 by default, and the caller steps at least that many frames.
    Touch::Inject(0, DragMechanicsTest::Pixel(from.x, from.y), true);
    Touch::Inject(0, DragMechanicsTest::Pixel(to.x, to.y), true);
    for (int i = 0; i < holdFrames; ++i)
        Touch::Inject(0, DragMechanicsTest::Pixel(to.x, to.y), true);
}

TEST_F(DragMechanicsTest, EveryKindCompletesFailsAndCleansUpAsItsRulesSay) {
    struct Case {
        Kind kind;
        bool checkOnUp;
        Drop drop;
        // Whether the run has ended two frames after the drop, and below it how often the failure
        // action has run by then.
        bool completed;
        int failures;
    };
    // DragIn and DragLockAxis bring the piece into the target at (0, 3); DragOut takes it out of
    // the 2 x 2 area around its start. "Off target" holds it at (0, 1.6) / (0, 0.5).
    const std::vector<Case> cases = {
        {Kind::In, false, Drop::OnTarget, true, 0},
        {Kind::In, false, Drop::OffTarget, false, 1},
        {Kind::In, false, Drop::Cancelled, true, 0},
        {Kind::In, true, Drop::OnTarget, true, 0},
        {Kind::In, true, Drop::OffTarget, false, 1},
        {Kind::In, true, Drop::Cancelled, true, 0},
        {Kind::LockAxis, false, Drop::OnTarget, true, 0},
        {Kind::LockAxis, false, Drop::OffTarget, false, 0},
        {Kind::LockAxis, false, Drop::Cancelled, true, 0},
        {Kind::LockAxis, true, Drop::OnTarget, true, 0},
        {Kind::LockAxis, true, Drop::OffTarget, false, 0},
        {Kind::LockAxis, true, Drop::Cancelled, true, 0},
        {Kind::Out, false, Drop::OnTarget, true, 0},
        {Kind::Out, false, Drop::OffTarget, false, 0},
        {Kind::Out, false, Drop::Cancelled, true, 0},
        {Kind::Out, true, Drop::OnTarget, true, 0},
        {Kind::Out, true, Drop::OffTarget, false, 0},
        {Kind::Out, true, Drop::Cancelled, true, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(Name(c.kind)) + (c.checkOnUp ? " with" : " without") +
                                  " the release check, " + Name(c.drop);
        kind = c.kind;
        // The recorders belong to the fixture and live through all the cases, so each case clears
        // them to count from zero.
        vibration->defaults = 0;
        audio->played.clear();
        auto piece = Piece({0, 0, 0});
        auto target = Box({0, 3, 0});
        // Spans -1 to 1 on both axes around the piece's start, so (0, 0.5) is still inside and (0,
        // 3) is well out.
        auto escape = Box({0, 0, 0}, {2, 2});
        Ref<BaseDrag> drag;
        // The area field differs between the concrete types, so it is set here; everything after
        // this goes through BaseDrag.
        if (c.kind == Kind::In) {
            auto in = Action<DragIn>(piece, c.checkOnUp);
            in->targetArea = target;
            drag = in;
        } else if (c.kind == Kind::LockAxis) {
            auto axis = Action<DragLockAxis>(piece, c.checkOnUp);
            axis->targetArea = target;
            drag = axis;
        } else {
            auto out = Action<DragOut>(piece, c.checkOnUp);
            out->escapeArea = escape;
            drag = out;
        }
        drag->gameObject().SetActive(true);
        EXPECT_FALSE(piece->enabled()) << label << ": dragging is off until the drag runs";

        CancellationTokenSource source;
        // The step after this lets the run start listening before the finger goes down.
        auto run = drag->Execute(source.Token());
        Step();
        // LockAxis drops with a sideways finger: the locked x is pulled back to 0.
        const float sideways = c.kind == Kind::LockAxis ? 0.6f : 0.f;
        const Vec2 onTarget = c.kind == Kind::Out ? Vec2{0, 3} : Vec2{sideways, 3};
        const Vec2 offTarget = c.kind == Kind::Out ? Vec2{0, 0.5f} : Vec2{sideways, 1.6f};
        const Vec2 dropAt = c.drop == Drop::OnTarget ? onTarget : offTarget;
        PickUpAndMove(*this, {0, 0}, dropAt);
        // Seven frames for the seven queued states. The held ones give a locked axis time to be
        // pulled back before the position is checked.
        Step(7);
        // Holds for every kind: DragIn and DragOut get a finger at x = 0, and DragLockAxis must
        // cancel out its 0.6.
        EXPECT_NEAR(piece->transform().position().x, 0.f, 1e-4f) << label;
        EXPECT_NEAR(piece->transform().position().y, dropAt.y, 1e-4f) << label;
        // A cancel leaves the finger down, so the drag has to finish without any release.
        if (c.drop == Drop::Cancelled)
            source.Cancel();
        else
            Touch::Inject(0, Pixel(dropAt.x, dropAt.y), false);
        Step(2);

        // A cancel counts as a completion: the run ends successfully, Completed() is true, the
        // success sound plays and no failure is reported.
        EXPECT_EQ(run.IsCompletedSuccessfully(), c.completed) << label;
        EXPECT_EQ(drag->Completed(), c.completed) << label;
        // Of the three kinds only DragIn runs the failure action on a miss; the other two simply
        // go on waiting.
        EXPECT_EQ(failed->runs, c.failures) << label;
        // The highlight is off after every outcome, a cancel under a held finger included.
        EXPECT_FALSE(drag->dragFxTrans->gameObject().activeSelf()) << label;
        const std::vector<std::string> found =
            c.completed ? std::vector<std::string>{"SFX_Found"} : std::vector<std::string>{};
        EXPECT_EQ(audio->played, found) << label;
        // One vibration at the pick-up, one with the success sound.
        EXPECT_EQ(vibration->defaults, c.completed ? 2 : 1) << label;

        // A solved piece stays put; an unsolved one can still be dragged.
        const Vec3 before = piece->transform().position();
        // One unit down keeps an unsolved case unsolved: DragIn goes from 1.6 to 0.6, away from
        // its target, and DragOut from 0.5 to -0.5, still inside its area.
        PickUpAndMove(*this, before.xy(), before.xy() + Vec2{0, -1.f}, 1);
        Step(3);
        Touch::Inject(0, Pixel(before.x, before.y - 1.f), false);
        Step(2);
        if (c.completed) {
            EXPECT_EQ(piece->transform().position(), before) << label << ": no longer moves";
            EXPECT_FALSE(piece->enabled()) << label;
            // A handler left behind would answer the extra drag above with a second sound or a
            // late failure.
            EXPECT_EQ(Touch::fingerUp().Count(), 0u) << label << ": every handler removed";
            EXPECT_EQ(Touch::fingerUpdate().Count(), 0u) << label;
            EXPECT_EQ(failed->runs, c.failures) << label << ": no failure after the success";
            EXPECT_EQ(audio->played, found) << label;
        } else {
            EXPECT_NEAR(piece->transform().position().y, before.y - 1.f, 1e-4f) << label;
        }
        // Ends the runs that missed. Those already completed stay as they are, so every case can
        // expect success below.
        source.Cancel();
        Step(2);
        EXPECT_TRUE(run.IsCompletedSuccessfully()) << label;
        // Removed at once and not at the end of a frame, because the next case puts a new piece at
        // the same spot and would otherwise share its touches.
        engine::Object::DestroyImmediate(&drag->gameObject());
        engine::Object::DestroyImmediate(&piece->gameObject());
        engine::Object::DestroyImmediate(&target->gameObject());
        engine::Object::DestroyImmediate(&escape->gameObject());
        // Checked again for the cases that missed, whose handlers were still attached at the
        // earlier count.
        EXPECT_EQ(Touch::fingerUp().Count(), 0u) << label;
    }
}

TEST_F(DragMechanicsTest, ALockedAxisIsPulledBackAtFiftyUnitsPerSecond) {
    struct Case {
        Orientation orientation;
        Vec2 finger;      // where the finger goes from (0, 0)
        // 50 units/s over 0.01 s is 0.5 per frame, so 1.2 goes to 0.7, 0.2 and then 0: the last
        // step stops at the axis and does not overshoot to -0.3.
        float pulled[3];  // the locked coordinate after each of three frames of 0.01 s
    };
    // The second case starts on the negative side to show that the pull is towards the axis from
    // either direction.
    for (const Case& c : {Case{Orientation::Vertical, {1.2f, 2.f}, {0.7f, 0.2f, 0.f}},
                          Case{Orientation::Horizontal, {2.f, -1.2f}, {-0.7f, -0.2f, 0.f}}}) {
        kind = Kind::LockAxis;
        auto piece = Piece({0, 0, 0});
        auto axis = Action<DragLockAxis>(piece, true);
        // Far from both finger paths, so the drag cannot complete while the pull is being
        // measured.
        axis->targetArea = Box({5, 5, 0});
        axis->orientation = c.orientation;
        axis->gameObject().SetActive(true);
        // A vertical drag locks x and a horizontal one locks y. The lock is set when the drag
        // wakes, before it is executed.
        EXPECT_EQ(piece->LockX, c.orientation == Orientation::Vertical);
        EXPECT_EQ(piece->LockY, c.orientation == Orientation::Horizontal);
        auto run = axis->Execute({});
        (void)run;
        Step(1, 0.01f);
        // The down gets a frame of its own so that the piece is held before the finger moves; the
        // first step of the loop then delivers the move.
        Touch::Inject(0, Pixel(0, 0), true);
        Step(1, 0.01f);
        Touch::Inject(0, Pixel(c.finger.x, c.finger.y), true);
        const bool lockX = piece->LockX;
        for (float expected : c.pulled) {
            Step(1, 0.01f);
            const Vec3 p = piece->transform().position();
            EXPECT_NEAR(lockX ? p.x : p.y, expected, 1e-4f);
            // The free axis is at the finger in the very first frame, so only the locked one is
            // subject to the pull.
            EXPECT_NEAR(lockX ? p.y : p.x, lockX ? c.finger.y : c.finger.x, 1e-4f)
                << "the free axis follows the finger";
        }
        Touch::Inject(0, Pixel(c.finger.x, c.finger.y), false);
        Step();
        engine::Object::DestroyImmediate(&axis->gameObject());
        engine::Object::DestroyImmediate(&piece->gameObject());
    }
}

TEST_F(DragMechanicsTest, PickUpAndReleaseRunTheirFeedbackAndOptionalActions) {
    auto piece = Piece({0, 0, 0});
    auto header = GameObject::Create("header")->AddComponent<CountingHeader>();
    EXPECT_EQ(header->shown, (std::vector<bool>{false})) << "a header starts hidden";
    auto in = Action<DragIn>(piece, true);
    in->targetArea = Box({0, 3, 0});
    in->headerGraphic = header;
    auto start = GameObject::Create("start")->AddComponent<CountingAction>();
    // `release` is never set, so this action is still running at the second pick-up and even when
    // the drag completes.
    start->waits = true;
    auto end = GameObject::Create("end")->AddComponent<CountingAction>();
    in->startDragAction = start;
    in->endDragAction = end;
    int starts = 0, ends = 0;
    in->onStartDrag.AddListener([&] { ++starts; });
    in->onEndDrag.AddListener([&] { ++ends; });
    in->gameObject().SetActive(true);
    ASSERT_EQ(in->Path().size(), 2u);
    // The path is ready before the drag runs: the piece's position first, then the target's.
    EXPECT_EQ(in->Path()[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(in->Path()[1], (Vec3{0, 3, 0}));

    auto run = in->Execute({});
    Step();
    PickUpAndMove(*this, {0, 0}, {1, 1}, 1);
    // Three frames for the three queued states: down, move and one hold.
    Step(3);
    EXPECT_TRUE(piece->enabled());
    EXPECT_EQ(header->shown.back(), true);
    EXPECT_TRUE(in->dragFxTrans->gameObject().activeSelf());
    EXPECT_NEAR(in->dragFxTrans->position().x, 1.f, 1e-4f) << "the highlight follows";
    EXPECT_NEAR(in->dragFxTrans->position().y, 1.f, 1e-4f);
    Touch::Inject(0, Pixel(1, 1), false);  // off the target: the failure step
    Step(2);
    EXPECT_FALSE(piece->enabled());
    EXPECT_EQ(header->shown.back(), false);
    EXPECT_FALSE(in->dragFxTrans->gameObject().activeSelf());
    // A miss runs both the failure action and the end action; the later success runs only the end
    // action again.
    EXPECT_EQ(failed->runs, 1);
    EXPECT_EQ(end->runs, 1);

    // A second pick-up while the start action still waits does not start it again.
    PickUpAndMove(*this, {1, 1}, {0, 3}, 2);
    Step(4);
    Touch::Inject(0, Pixel(0, 3), false);
    Step(2);
    EXPECT_EQ(start->runs, 1);
    EXPECT_EQ(end->runs, 2);
    // The events are raised at every pick-up and release, even when the start action behind them
    // is skipped because it is still busy.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    // Completion does not wait for the start action, which never finishes in this test.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(failed->runs, 1);
    EXPECT_EQ(header->shown.back(), false);
}

TEST_F(DragMechanicsTest, DisposingAWaitingDragRemovesEveryHandler) {
    auto piece = Piece({0, 0, 0});
    auto out = Action<DragOut>(piece, false);
    out->escapeArea = Box({0, 0, 0}, {2, 2});
    out->gameObject().SetActive(true);
    auto run = out->Execute({});
    Step();
    // Even without the release check the waiting drag listens for the finger going up.
    EXPECT_EQ(Touch::fingerUp().Count(), 1u);
    EXPECT_EQ(piece->GetComponent<engine::Selectable>()->selected.Count(), 1u);
    // Destroyed immediately, so the counts below are read without a frame in between; the handlers
    // have to go during the destruction itself.
    engine::Object::DestroyImmediate(&out->gameObject());
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_EQ(piece->GetComponent<engine::Selectable>()->selected.Count(), 0u);
    // The piece outlives the drag and can still be touched, so any listener left on it would be
    // called here.
    PickUpAndMove(*this, {0, 0}, {0, 3});
    Step(8);  // nothing runs on the destroyed drag
    (void)run;
}

TEST_F(DragMechanicsTest, SpriteAndMeshHeadersShowOnlyWhileThePieceIsHeld) {
    struct Case {
        const char* name;
        bool mesh;
    };
    for (const Case& c : {Case{"sprite header", false}, Case{"mesh header", true}}) {
        auto piece = Piece({0, 0, 0});
        // A child of the piece, so the header moves with it and is destroyed along with it at the
        // end of the case.
        auto go = GameObject::Create(c.name, &piece->transform());
        go->SetActive(false);
        auto pivot = GameObject::Create("pivot", &go->transform());
        // The piece stands at the origin, so a local 0.7 is also the world height that Center()
        // has to report.
        pivot->transform().SetLocalPosition({0, 0.7f, 0});
        Ref<BaseHeaderGraphic> header;
        // Visibility differs by kind: a mesh header counts as shown when its object is active, a
        // sprite header needs its renderer enabled as well.
        std::function<bool()> shown;
        if (c.mesh) {
            auto renderer = go->AddComponent<engine::MeshRenderer>();
            renderer->SetQuad({2, 1});
            auto mesh = go->AddComponent<MeshHeader>();
            mesh->meshRenderer = renderer;
            header = mesh;
            shown = [go] { return go->activeSelf(); };
        } else {
            auto renderer = go->AddComponent<engine::SpriteRenderer>();
            auto sprite = go->AddComponent<SpriteHeader>();
            sprite->spriteRenderer = renderer;
            header = sprite;
            shown = [go, renderer] { return go->activeSelf() && renderer->enabled(); };
        }
        // Set while the object is still inactive, like the renderer, so that the header wakes
        // fully wired.
        header->customPivot = Ref<engine::Transform>(&pivot->transform());
        go->SetActive(true);
        EXPECT_FALSE(shown()) << c.name << ": hidden when it wakes";
        EXPECT_NEAR(header->Center().y, 0.7f, 1e-5f) << c.name << ": centred on the pivot";
        if (c.mesh) {
            // The quad is 2 wide and nothing above it is scaled, so the bounds keep that width.
            EXPECT_NEAR(header->GraphicBounds().size().x, 2.f, 1e-5f) << c.name;
        }

        auto in = Action<DragIn>(piece, true);
        in->targetArea = Box({0, 3, 0});
        in->headerGraphic = header;
        in->gameObject().SetActive(true);
        auto run = in->Execute({});
        Step();
        // A press without any movement is already enough to show the header.
        Touch::Inject(0, Pixel(0, 0), true);
        Step();
        EXPECT_TRUE(shown()) << c.name << ": shown while held";
        // Released at the origin, far from the target at (0, 3): the header hides although the
        // drag is not solved.
        Touch::Inject(0, Pixel(0, 0), false);
        Step();
        EXPECT_FALSE(shown()) << c.name << ": hidden at the release";
        // The drag goes first, while the piece and header it refers to still exist.
        engine::Object::DestroyImmediate(&in->gameObject());
        engine::Object::DestroyImmediate(&piece->gameObject());
    }
}

}  // namespace
