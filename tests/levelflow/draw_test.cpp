// The draw mechanic from its level in content/levels, driven by injected strokes: a stroke that
// misses a point is wiped at the lift, one through every point solves it; the pencil above the
// finger, the line's points and its picture, a second execution and the handlers' end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Touch.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/mechanics/Draw.h"
#include "tests/levelflow/MechanicsSupport.h"
#include "tests/support/RenderScene.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using namespace VisualFlow;

namespace {

class DrawTest : public trickbox::testing::LevelContentTest {
  public:
    void SetUp() override {
        LevelContentTest::SetUp();
        copy = Level("LevelDraw");
        ASSERT_TRUE(copy);
        draw = copy->transform().Find("Script/ConnectTheDots")->gameObject().GetComponent<Draw>();
        ASSERT_TRUE(draw);
    }
    // One stroke whose pen points (0.8 above the finger) pass through `pens`, one per frame.
    void Stroke(const std::vector<Vec2>& pens, bool lift = true) {
        for (const Vec2& p : pens)
            Touch::Inject(0, Pixel(p.x, p.y - Draw::PenOffset.y), true);
        Step(static_cast<int>(pens.size()));
        if (lift) {
            Touch::Inject(0, Pixel(pens.back().x, pens.back().y - Draw::PenOffset.y), false);
            Step();
        }
    }
    Ref<GameObject> copy;
    Ref<Draw> draw;
};

const Vec2 kLeft{-1.5f, -1}, kTop{0, 1.5f}, kRight{1.5f, -1};

TEST_F(DrawTest, AStrokeThroughEveryPointSolvesTheLevelAndAMissIsWipedAtTheLift) {
    EXPECT_EQ(draw->Path().size(), 3u);
    ASSERT_TRUE(draw->pencilTrans());
    EXPECT_FALSE(draw->pencilTrans()->gameObject().activeSelf());
    auto play = copy->GetComponent<Timeline>()->Play();
    Step();

    // Left and top, then the lift: nothing solved, the line and the marks wiped.
    Stroke({kLeft, {-0.75f, 0.25f}, kTop}, false);
    EXPECT_EQ(draw->lineRenderer()->positionCount(), 3);
    EXPECT_EQ(draw->lineRenderer()->GetPosition(2), (engine::Vec3{kTop.x, kTop.y, 0}));
    EXPECT_TRUE(draw->bounds()[0].Done && draw->bounds()[1].Done && !draw->bounds()[2].Done);
    // The pencil sits on the pen point, 0.8 above the finger.
    EXPECT_EQ(draw->pencilTrans()->position(), (engine::Vec3{kTop.x, kTop.y, 0}));
    EXPECT_TRUE(draw->pencilTrans()->gameObject().activeSelf());
    Touch::Inject(0, Pixel(kTop.x, kTop.y - 0.8f), false);
    Step();
    EXPECT_EQ(draw->lineRenderer()->positionCount(), 0);
    EXPECT_FALSE(draw->bounds()[0].Done || draw->bounds()[1].Done);
    EXPECT_FALSE(draw->pencilTrans()->gameObject().activeSelf());
    // The right point alone in the next stroke does not add up with the earlier marks.
    Stroke({kRight});
    EXPECT_FALSE(play.IsCompleted());

    // Right, top, left in one stroke, going on past the last point: solved at the lift.
    Stroke({kRight, kTop, kLeft, {-2.5f, -2}});
    Step();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(draw->Completed());
    EXPECT_FALSE(draw->pencilTrans());  // handed back to the pool service
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

TEST_F(DrawTest, TheStrokeIsDrawnAsABlackLineAlongThePenPointsAndWipedAtTheLift) {
    auto play = copy->GetComponent<Timeline>()->Play();
    Step();
    const auto before = trickbox::testing::DrawSoftware();
    // Left, up to the top, down to the right: the pencil stands up and right of the last point,
    // clear of the spots looked at.
    const Vec2 bend{-0.75f, 0.25f}, last{0.75f, 0.25f};
    Stroke({kLeft, bend, kTop, last}, false);
    const auto drawn = trickbox::testing::DrawSoftware();
    const std::array<int, 4> black{0, 0, 0, 255};
    struct Spot {
        const char* where;
        Vec2 at;
        bool onLine;
    };
    const Spot spots[] = {
        {"the start", kLeft, true},
        {"the middle of the first segment", (kLeft + bend) * 0.5f, true},
        {"the bend", bend, true},
        {"the middle of the second segment", (bend + kTop) * 0.5f, true},
        {"the middle of the third segment", (kTop + last) * 0.5f, true},
        {"beside the first segment", (kLeft + bend) * 0.5f + Vec2{0.2f, -0.2f}, false},
        {"under the top point", {0, 0.5f}, false},
        {"far below", {0, -3}, false},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.where);
        const auto got = PictureAt(drawn, s.at.x, s.at.y);
        if (s.onLine)
            EXPECT_EQ(got, black);
        else
            EXPECT_EQ(got, PictureAt(before, s.at.x, s.at.y));
    }
    // The lift wipes the line: the picture is the one before the stroke again.
    Touch::Inject(0, Pixel(last.x, last.y - Draw::PenOffset.y), false);
    Step();
    const auto lifted = trickbox::testing::DrawSoftware();
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.where);
        EXPECT_EQ(PictureAt(lifted, s.at.x, s.at.y), PictureAt(before, s.at.x, s.at.y));
    }
}

TEST_F(DrawTest, ACancelledDrawEndsQuietlyAndASecondExecutionMakesANewPencil) {
    CancellationTokenSource cts;
    auto first = draw->Execute(cts.Token());
    Stroke({kLeft}, false);
    cts.Cancel();
    Step();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(draw->pencilTrans());
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
    Touch::Inject(0, Pixel(kLeft.x, kLeft.y - 0.8f), false);
    Step();

    auto second = draw->Execute({});
    ASSERT_TRUE(draw->pencilTrans());
    Stroke({kLeft, kTop}, false);
    EXPECT_TRUE(draw->pencilTrans()->gameObject().activeSelf());
    engine::Object::Destroy(copy.get());
    Step();
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
    EXPECT_EQ(pools->spawns, 0);  // pencils are made by the action itself
    Stroke({kRight});             // nothing is left to handle it
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

TEST_F(DrawTest, WithNoPointsTheFirstLiftAfterAnUpdateSolvesIt) {
    auto go = GameObject::Create("empty");
    go->SetActive(false);
    go->AddComponent<engine::LineRenderer>();
    auto empty = go->AddComponent<Draw>();
    empty->pointRoot = engine::Ref<engine::Transform>(&GameObject::Create("none")->transform());
    go->SetActive(true);
    draw->gameObject().SetActive(false);
    auto run = empty->Execute({});
    Touch::Inject(0, Pixel(0, 0), true);
    Touch::Inject(0, Pixel(0, 0), false);
    Step(3);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

}  // namespace
