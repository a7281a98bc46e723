// Skeletal-animation actions and helpers over a small skeleton: play, wait for the end frame by
// frame, freeze, mix and remove skins, step through lists, aim a bone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/actions/SpineActions.h"
#include "tests/support/EngineFixture.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using namespace VisualFlow;

namespace {

// Drives the skeletal actions against one small puppet and reads the outcome back from its tracks,
// bones and slots. The data is shaped for that: walk raises the arm by 2 units a second, so its
// height tells the track time; skins A and B fill the hat slot under the same name and so collide,
// while C fills the shirt slot under another name and does not. The fixture builds a new puppet
// for each test, an action or helper is pointed at it, and Step moves the animation on in
// quarter-second frames. Skin changes are read without a Step, because they must show at once.
constexpr const char* kPuppet = R"({
  "name": "puppet",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "hat", "bone": "root", "attachment": "hat"},
            {"name": "shirt", "bone": "root", "attachment": "shirt"}],
  "skins": [
    {"name": "A", "attachments": [{"slot": "hat", "name": "hat", "sprite": "hat_a"},
                                  {"slot": "shirt", "name": "shirt", "sprite": "shirt_a"}]},
    {"name": "B", "attachments": [{"slot": "hat", "name": "hat", "sprite": "hat_b"}]},
    {"name": "C", "attachments": [{"slot": "shirt", "name": "tie", "sprite": "tie_c"}]}
  ],
  "animations": [
    {"name": "walk", "duration": 2.0,
     "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 0, "y": 4}]}}},
    {"name": "wave", "duration": 1.0},
    {"name": "wave_big", "duration": 1.0}
  ]
})";

constexpr float kFrame = 0.25f;  // exact in binary: track times add up exactly

// Gives each test its own skeleton, so tracks and skins left by one test cannot reach the next.
// The actions made here still have to be given the skeleton or mixer by the test.
class SpineActionsTest : public trickbox::testing::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        skeleton = GameObject::Create("puppet")->AddComponent<engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(engine::SkeletonData::FromJson(kPuppet, "puppet"));
    }
    template <typename A>
    Ref<A> Make() {
        return GameObject::Create("action")->AddComponent<A>();
    }
    // Reads what the slot shows at this moment. A slot with no attachment gives "(none)"; the slot
    // itself has to exist in the puppet, as the lookup result is used without a test.
    std::string Sprite(const char* slot) const {
        const auto* entry = skeleton->skeleton().FindSlot(slot)->attachment();
        return entry ? entry->sprite : std::string("(none)");
    }
    Ref<engine::SkeletonAnimation> skeleton;
};

// Takes one action through each way its wait can end: the entry completes, the action loops, the
// track is cleared, the token is cancelled, and the animation name is unknown.
TEST_F(SpineActionsTest, WaitSpineAnimEndsTheFrameAfterTheEntryCompletesAndLoopingEndsAtOnce) {
    auto wait = Make<WaitSpineAnim>();
    wait->skeletonAnimation = skeleton;
    wait->animation = "walk";
    auto run = wait->Execute({});
    // Each frame's Update adds 0.25 s; the entry completes in the 8th frame's Update, and the
    // wait's test (task phase, before Update) sees it in the 9th.
    Step(8, kFrame);
    EXPECT_TRUE(skeleton->animationState().GetCurrent(0)->isComplete());
    EXPECT_FALSE(run.IsCompleted());
    Step(1, kFrame);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // After 2 s the arm stands on the last key of walk, y = 4, and its completed entry is still
    // current on the track.
    EXPECT_FLOAT_EQ(skeleton->skeleton().FindBone("arm")->y(), 4.f);

    // A looping animation has no end to wait for, so the task is finished when Execute returns.
    wait->loop = true;
    EXPECT_TRUE(wait->Execute({}).IsCompletedSuccessfully());

    // Another action clearing the track ends the wait too.
    wait->loop = false;
    auto cleared = wait->Execute({});
    Step(1, kFrame);
    // Clearing removes the entry between two frames; the wait finds it gone at its next test, long
    // before walk's 2 s are over.
    skeleton->animationState().ClearTrack(0);
    Step(1, kFrame);
    EXPECT_TRUE(cleared.IsCompletedSuccessfully());

    // Cancellation ends it quietly; the animation plays on.
    CancellationTokenSource cts;
    auto cancelled = wait->Execute(cts.Token());
    cts.Cancel();
    Step(1, kFrame);
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_TRUE(wait->Completed());
    // One frame has passed since the last Execute restarted walk, so a track time of exactly one
    // frame shows that the cancel neither stopped nor rewound it.
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->trackTime(), kFrame);

    wait->animation = "fly";
    auto unknown = wait->Execute({});
    // The puppet has no animation of this name. The error is kept in the task and comes out at
    // Result, not at the call to Execute.
    EXPECT_THROW(unknown.Result(), engine::SkeletonError);
    EXPECT_FALSE(wait->Completed());
}

TEST_F(SpineActionsTest, PlayAndTimeScaleActions) {
    auto play = Make<PlaySpineAnim>();
    play->skeletonAnimation = skeleton;
    play->animation = "wave";
    // A track other than 0 shows that the action uses its own field; the entry is then looked up
    // on the same track.
    play->track = 2;
    play->loop = true;
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    // Starting an animation involves no wait, so a token cancelled beforehand changes nothing.
    ASSERT_TRUE(play->Execute(cancelled.Token()).IsCompletedSuccessfully());
    auto entry = skeleton->animationState().GetCurrent(2);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animation().name(), "wave");
    EXPECT_TRUE(entry->loop());

    auto scale = Make<SetTimeScale>();
    scale->skeletonAnimation = skeleton;
    struct Case {
        int given;
        float expected;
    };
    // The whole number given is clamped to the range 0 to 1, so this action can only freeze the
    // skeleton or run it at normal speed: 5 becomes 1 and -3 becomes 0.
    for (Case c : {Case{5, 1.f}, Case{-3, 0.f}, Case{0, 0.f}, Case{1, 1.f}}) {
        scale->timeScale = c.given;
        ASSERT_TRUE(scale->Execute({}).IsCompletedSuccessfully());
        EXPECT_EQ(skeleton->timeScale(), c.expected) << c.given;
    }
    scale->timeScale = 0;
    ASSERT_TRUE(scale->Execute({}).IsCompletedSuccessfully());
    Step(4, kFrame);
    // No frame ran between starting the entry and freezing it, so its time is still zero after
    // four frames that would otherwise have added one second.
    EXPECT_EQ(entry->trackTime(), 0.f);  // frozen in place

    play->skeletonAnimation = {};
    EXPECT_THROW(play->Execute({}).Result(), engine::NullReferenceException);
}

// Mixes skins into one shared skin and reads the slots straight after each action, with no Step
// between. The order matters: each check builds on the entries left by the steps before it.
TEST_F(SpineActionsTest, MixingAndRemovingSkinsDressesTheCurrentPoseAtOnce) {
    auto mixer = GameObject::Create("mixer")->AddComponent<SpineSkinMixer>();
    mixer->skeletonAnimation = skeleton;
    EXPECT_EQ(mixer->mixedSkin()->name(), "Mix");
    auto mix = Make<MixSkinAdditive>();
    mix->skinMixer = mixer;
    auto remove = Make<RemoveSkin>();
    remove->skinMixer = mixer;

    mix->skinName = "A";
    ASSERT_TRUE(mix->Execute({}).IsCompletedSuccessfully());
    EXPECT_EQ(Sprite("hat"), "hat_a");
    EXPECT_EQ(Sprite("shirt"), "shirt_a");
    // B holds only a hat, so A's shirt stays in the mix. That leaves two entries, B's hat and A's
    // shirt, which is the count expected after the removal that does nothing.
    mix->skinName = "B";
    ASSERT_TRUE(mix->Execute({}).IsCompletedSuccessfully());
    EXPECT_EQ(Sprite("hat"), "hat_b");  // same slot and name: replaced

    remove->skin = "C";  // never mixed: nothing changes
    ASSERT_TRUE(remove->Execute({}).IsCompletedSuccessfully());
    EXPECT_EQ(mixer->mixedSkin()->entries().size(), 2u);

    // A's entries share B's hat key, so removing A takes the hat as well and leaves nothing.
    remove->skin = "A";
    ASSERT_TRUE(remove->Execute({}).IsCompletedSuccessfully());
    EXPECT_TRUE(mixer->mixedSkin()->entries().empty());
    EXPECT_EQ(Sprite("hat"), "(none)");

    mix->skinName = "C";
    ASSERT_TRUE(mix->Execute({}).IsCompletedSuccessfully());
    // C's attachment is called "tie" while the slot asks for "shirt" by default, so mixing C in is
    // not enough to show it; the slot has to be switched to the new name.
    skeleton->skeleton().FindSlot("shirt")->SetAttachmentName("tie");
    EXPECT_EQ(Sprite("shirt"), "tie_c");

    mix->skinName = "Z";
    auto unknown = mix->Execute({});
    EXPECT_THROW(unknown.Result(), engine::SkeletonError);
    EXPECT_FALSE(mix->Completed());
}

// Calls the two stepping helpers once more than their lists are long. The extra call logs an error
// and must not throw.
TEST_F(SpineActionsTest, IncrementsStepThroughTheirListsAndLogPastTheEnd) {
    auto anims = GameObject::Create("anims")->AddComponent<PlaySpineAnimIncrement>();
    anims->skeletonAnimation = skeleton;
    anims->animations = {"walk", "wave", "wave_big"};
    for (const char* expected : {"walk", "wave", "wave_big"}) {
        anims->NextAnimation();
        EXPECT_EQ(skeleton->animationState().GetCurrent(0)->animation().name(), expected);
    }
    anims->NextAnimation();
    // The call past the end leaves the index on the last entry, and the track keeps playing what
    // it played before.
    EXPECT_EQ(anims->currentIndex, 2);
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->animation().name(), "wave_big");
    EXPECT_TRUE(log_->Contains(engine::LogType::Error,
                               "Out of range: There are 3 animations but index is 3"));

    auto mixer = GameObject::Create("mixer")->AddComponent<SpineSkinMixer>();
    mixer->skeletonAnimation = skeleton;
    auto skins = GameObject::Create("skins")->AddComponent<SpineMixSkinIncrement>();
    skins->skinMixer = mixer;
    skins->skins = {"A", "C"};
    skins->NextSkin();
    skins->NextSkin();
    // Entries are keyed by slot and name. A brings hat/hat and shirt/shirt, C brings shirt/tie, so
    // none replaces another and the sum is 3.
    EXPECT_EQ(mixer->mixedSkin()->entries().size(), 3u);  // only added, never removed
    skins->NextSkin();
    EXPECT_TRUE(
        log_->Contains(engine::LogType::Error, "Out of range: There are 2 skins but index is 2"));
}

TEST_F(SpineActionsTest, IKSpineAimsTheBoneOnlyWhileActiveAndAnUnknownBoneLogsOnce) {
    skeleton->transform().SetPosition({10, 0, 0});
    auto targetGo = GameObject::Create("target");
    // Seen from the skeleton at x = 10 the target lies at (3, 2), the values expected for the arm
    // once aiming is on. The depth of 5 plays no part in them.
    targetGo->transform().SetPosition({13, 2, 5});
    auto ik = GameObject::Create("ik")->AddComponent<IKSpine>();
    ik->skeletonAnimation = skeleton;
    ik->ikBoneName = "arm";
    ik->target = Ref<engine::Transform>(&targetGo->transform());
    // walk keeps writing the arm's pose each frame, so the later checks show which of the two,
    // animation or aiming, had the last word.
    skeleton->animationState().SetAnimation(0, "walk", false);

    Step(1, kFrame);
    auto* arm = skeleton->skeleton().FindBone("arm");
    EXPECT_FLOAT_EQ(arm->x(), 1.f);  // inactive: the animation's pose
    // One frame of 0.25 s at 2 units a second gives 0.5.
    EXPECT_FLOAT_EQ(arm->y(), 0.5f);

    ik->SetIKActive(true);
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(arm->x(), 3.f);
    EXPECT_FLOAT_EQ(arm->y(), 2.f);

    ik->SetEnabled(false);
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(arm->x(), 1.f);
    // The track ran on beneath the aiming: three frames make 0.75 s, which gives 1.5. Disabling
    // the component hands the bone back to the animation although aiming was never switched off.
    EXPECT_FLOAT_EQ(arm->y(), 1.5f);

    auto lost = GameObject::Create("lost")->AddComponent<IKSpine>();
    lost->skeletonAnimation = skeleton;
    lost->ikBoneName = "tail";
    lost->target = ik->target;
    lost->SetIKActive(true);
    // Three frames meet the missing bone three times, yet a single error is expected, so the
    // failure is reported once and not per frame.
    Step(3, kFrame);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 1u) << log_->Dump();
    EXPECT_TRUE(log_->Contains("tail"));
    EXPECT_FLOAT_EQ(arm->x(), 1.f);
}

TEST_F(SpineActionsTest, ExtensionQueriesOnTrackZero) {
    using Framework::SkeletonAnimationExtension;
    EXPECT_FALSE(SkeletonAnimationExtension::IsPlaying(nullptr, "walk"));
    // An empty track counts as complete, so code that waits for the current animation does not
    // hang on a skeleton that has played nothing.
    EXPECT_TRUE(SkeletonAnimationExtension::IsCurrentAnimationComplete(*skeleton));
    EXPECT_EQ(SkeletonAnimationExtension::CurrentAnimationName(*skeleton), "");

    // ChangeAnimation returns true when it switches and false when the animation is already
    // current. EnsureSetAnimation answers the opposite question: true when the animation was
    // already there, false when it had to be set.
    EXPECT_TRUE(SkeletonAnimationExtension::ChangeAnimation(*skeleton, "walk", false, false));
    Step(1, kFrame);
    EXPECT_FALSE(SkeletonAnimationExtension::ChangeAnimation(*skeleton, "walk", false, false));
    EXPECT_TRUE(SkeletonAnimationExtension::EnsureSetAnimation(*skeleton, "walk", false, false));
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->trackTime(), kFrame);  // not restarted
    EXPECT_FALSE(SkeletonAnimationExtension::EnsureSetAnimation(*skeleton, "wave", true, true));
    EXPECT_EQ(SkeletonAnimationExtension::CurrentAnimationName(*skeleton), "wave");

    // The search matches part of a name, lists the hits in the order of the skeleton data and
    // minds upper and lower case, so "Wave" finds nothing below.
    EXPECT_EQ(SkeletonAnimationExtension::GetAnimationNamesContainString(*skeleton, "wave"),
              (std::vector<std::string>{"wave", "wave_big"}));
    EXPECT_EQ(SkeletonAnimationExtension::GetAnimationNameContainString(*skeleton, "Wave"),
              std::nullopt);
}

}  // namespace
