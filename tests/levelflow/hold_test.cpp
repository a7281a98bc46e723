// The hold mechanic scrubbing a skeletal animation, driven by injected touches: held time over
// several touches, start feedback only when a hold starts, two fingers, and how it ends.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/mechanics/TapHold.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using namespace VisualFlow;

namespace {

constexpr const char* kSkeleton = R"({
  "name": "door",
  "bones": [{"name": "root"}, {"name": "leaf", "parent": "root"}],
  "slots": [],
  "skins": [],
  "animations": [{"name": "open", "duration": 1.0}]
})";

constexpr float kFrame = 0.125f;  // exact in binary, so held time adds up exactly

class HoldTest : public trickbox::testing::MechanicsTest {
  public:
    void SetUp() override {
        MechanicsTest::SetUp();
        area = Box({0, 0, 0}, {2, 2});
        skeleton = GameObject::Create("door")->AddComponent<engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(engine::SkeletonData::FromJson(kSkeleton, "door"));
        auto go = GameObject::Create("hold");
        go->SetActive(false);
        hold = go->AddComponent<HoldToPlaySpineAnimation>();
        hold->targetArea = area;
        hold->skeletonAnimation = skeleton;
        hold->animation = "open";
        hold->completeAnimDuration = 0.5f;
        highlight = GameObject::Create("highlight", &go->transform());
        highlight->SetActive(false);
        hold->dragFxTrans = Ref<engine::Transform>(&highlight->transform());
        hold->onStartHold.AddListener([this] { ++starts; });
        hold->onHold.AddListener([this] { ++holds; });
        go->SetActive(true);
    }
    void Frames(int n) { Step(n, kFrame); }
    float ShownTime() const { return skeleton->animationState().GetCurrent(0)->animationStart(); }

    Ref<BoxArea> area;
    Ref<engine::SkeletonAnimation> skeleton;
    Ref<HoldToPlaySpineAnimation> hold;
    Ref<GameObject> highlight;
    int starts = 0;
    int holds = 0;
};

TEST_F(HoldTest, HoldingForTheDurationOverSeveralTouchesPlaysTheWholeAnimation) {
    ASSERT_EQ(hold->Path().size(), 2u);
    auto run = hold->Execute({});
    Touch::Inject(0, Pixel(0.5f, 0.5f), true);
    Frames(2);  // two updates: 0.25 s held
    EXPECT_TRUE(hold->inside);
    EXPECT_TRUE(highlight->activeSelf());
    EXPECT_FLOAT_EQ(ShownTime(), 0.5f);
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->timeScale(), 0.f);
    Touch::Inject(0, Pixel(0.5f, 0.5f), false);
    Frames(3);  // lifted: no updates, held time stays, the hold stays under way
    EXPECT_FLOAT_EQ(hold->currentLerpTime, 0.25f);
    EXPECT_TRUE(hold->inside);
    EXPECT_FALSE(run.IsCompleted());

    Touch::Inject(0, Pixel(-0.5f, 0.2f), true);
    Frames(1);
    EXPECT_FALSE(run.IsCompleted());
    Frames(1);  // exactly 0.5 s in total
    EXPECT_FLOAT_EQ(ShownTime(), 1.0f);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(starts, 1);  // the second touch continued the hold without start feedback
    EXPECT_EQ(holds, 4);
    EXPECT_EQ(audio->played, (std::vector<std::string>{"SFX_Found"}));
    EXPECT_EQ(vibration->defaults, 2);  // the start and the completion
    EXPECT_FALSE(highlight->activeSelf());
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
}

TEST_F(HoldTest, StartFeedbackReplaysOnlyAfterEveryFingerWasReportedOutside) {
    hold->completeAnimDuration = 10.f;
    auto run = hold->Execute({});
    Touch::Inject(0, Pixel(0, 0), true);
    Frames(1);
    Touch::Inject(1, Pixel(4, 4), true);  // a second finger outside the area
    Frames(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(audio->played.size(), 1u);
    EXPECT_TRUE(highlight->activeSelf());
    EXPECT_FLOAT_EQ(hold->currentLerpTime, 4 * kFrame);  // finger 0 only
    Touch::Inject(0, Pixel(3, 0), true);                 // both outside now
    Frames(1);
    EXPECT_FALSE(hold->inside);
    EXPECT_FALSE(highlight->activeSelf());
    Touch::Inject(0, Pixel(0, 0), true);
    Frames(1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(audio->played.size(), 2u);
    (void)run;
}

TEST_F(HoldTest, EveryFingerInsideAddsItsFrameAndAnInactiveAreaIsNotHeld) {
    area->SetActive(false);
    auto run = hold->Execute({});
    Touch::Inject(0, Pixel(0, 0), true);
    Frames(2);
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(hold->inside);
    area->SetActive(true);
    Touch::Inject(1, Pixel(0.5f, 0), true);
    Frames(1);  // two fingers inside: 0.25 s in one frame
    EXPECT_FLOAT_EQ(hold->currentLerpTime, 0.25f);
    Frames(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(starts, 1);
}

TEST_F(HoldTest, ACancelledHoldKeepsItsHandlerAndHighlightUntilDisposed) {
    CancellationTokenSource source;
    int exits = 0;
    hold->onExit.AddListener([&exits] { ++exits; });
    auto run = hold->Execute(source.Token());
    Touch::Inject(0, Pixel(0, 0), true);
    Frames(1);
    source.Cancel();
    Frames(1);
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_FALSE(hold->Completed());
    EXPECT_TRUE(hold->IsExecuting());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(Touch::fingerUpdate().Count(), 1u);
    EXPECT_TRUE(highlight->activeSelf());
    // Running again starts from zero held time.
    auto again = hold->Execute({});
    EXPECT_EQ(hold->currentLerpTime, 0.f);
    EXPECT_EQ(Touch::fingerUpdate().Count(), 1u);
    engine::Object::DestroyImmediate(&hold->gameObject());
    EXPECT_EQ(Touch::fingerUpdate().Count(), 0u);
    Frames(2);  // no handler runs on the destroyed component
    (void)again;
}

}  // namespace
