// The levels of content/levels for drag onto a place, scan and scrub, each solved by injected
// touches after its failure path (a drop beside the place, a scan that misses, a scrub begun
// outside the start).
#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/mechanics/DragPlace.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using namespace VisualFlow;

namespace {

class PlaceLevelsTest : public trickbox::testing::LevelContentTest {
  public:
    // Down at `from`, carried to `to`, held while the piece catches up, lifted.
    void DragAndDrop(Vec2 from, Vec2 to) {
        Touch::Inject(0, Pixel(from.x, from.y), true);
        for (int i = 0; i < 6; ++i)
            Touch::Inject(0, Pixel(to.x, to.y), true);
        Touch::Inject(0, Pixel(to.x, to.y), false);
        Step(10);
    }
};

TEST_F(PlaceLevelsTest, TheBallIsCarriedIntoTheBasket) {
    auto level = Level("LevelDragToWorld");
    ASSERT_TRUE(level);
    auto ball = Find(level, "Ball");
    auto basket = Find(level, "Basket");
    auto header = Find(level, "Script/CarryTheBall/Header")->GetComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(header->enabled());
    auto play = level->GetComponent<Timeline>()->Play();
    Step(30);  // the ball has popped in

    DragAndDrop({2, -2}, {0, 1});  // beside the basket
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(Find(level, "Script/CarryTheBall")->transform().position(), (engine::Vec3{2, -2, 0}));
    EXPECT_FALSE(play.IsCompleted());

    DragAndDrop({2, -2}, {0, 3});
    Step();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(basket->activeSelf());  // occupied
    EXPECT_FALSE(header->enabled());
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

TEST_F(PlaceLevelsTest, TheScannerFindsTheHiddenKey) {
    auto level = Level("LevelScan");
    ASSERT_TRUE(level);
    auto play = level->GetComponent<Timeline>()->Play();
    Step();
    auto scan = Find(level, "Script/ScanForTheKey")->GetComponent<Scan>();
    ASSERT_TRUE(scan->scannerTrans());

    DragAndDrop({0, -2}, {-1.5f, 2});  // the wrong corner
    EXPECT_FALSE(play.IsCompleted());
    DragAndDrop({-1.5f, 2}, {1.5f, 2});
    Step();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_FALSE(Find(level, "Hidden")->activeSelf());
    EXPECT_EQ(pools->spawns, 1);
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

TEST_F(PlaceLevelsTest, TheLeverIsPulledByScrubbingItsAnimation) {
    auto level = Level("LevelScrub");
    ASSERT_TRUE(level);
    auto skeleton = GameObject::Create("lever")->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonData(engine::SkeletonData::FromJson(
        R"({"name": "lever", "bones": [{"name": "root"}],
            "animations": [{"name": "pull", "duration": 1.0}]})",
        "lever"));
    auto pull = Find(level, "Script/PullTheLever")->GetComponent<DragSpineAnim>();
    pull->skeletonAnimation = skeleton;
    auto play = level->GetComponent<Timeline>()->Play();
    Step();

    DragAndDrop({0, 0}, {0, -2});  // begun below the lever's top: nothing moves
    EXPECT_EQ(skeleton->animationState().GetCurrent(0), nullptr);
    EXPECT_FALSE(play.IsCompleted());

    Touch::Inject(0, Pixel(0, 2), true);
    Touch::Inject(0, Pixel(0, 1), true);
    Step(2);
    EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->animationStart(), 0.25f);
    Touch::Inject(0, Pixel(0, -2), true);
    Touch::Inject(0, Pixel(0, -2), false);
    Step(3);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->animationStart(), 1.f);
}

}  // namespace
