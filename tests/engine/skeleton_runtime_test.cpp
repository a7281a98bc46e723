// The skeleton runtime: skins, posing, animation sampling, tracks and entries, the component.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// root at the origin; arm at (1, 0) turned 90 degrees; hand 2 along the arm, so at (1, 2).
const char* kData = R"({
  "name": "rig",
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "slots": [
    {"name": "hat", "bone": "root", "attachment": "cap"},
    {"name": "eyes", "bone": "root", "attachment": "glasses"},
    {"name": "hand", "bone": "hand", "attachment": "hand", "color": "ff0000ff"}
  ],
  "skins": [
    {"name": "default", "attachments": [{"slot": "hand", "name": "hand"}]},
    {"name": "A", "attachments": [{"slot": "hat", "name": "cap", "sprite": "cap_a"},
                                  {"slot": "eyes", "name": "glasses", "sprite": "glasses_a"}]},
    {"name": "B", "attachments": [{"slot": "hat", "name": "crown"}]},
    {"name": "C", "attachments": [{"slot": "hat", "name": "cap", "sprite": "cap_c"}]}
  ],
  "animations": [
    {"name": "move", "duration": 2, "bones": {"arm": {
      "translate": [{"time": 0}, {"time": 1, "x": 2, "y": 4}],
      "rotate": [{"time": 0.5, "angle": 10}, {"time": 1.5, "angle": 30}],
      "color": [{"time": 0, "color": "ffffffff"}, {"time": 2, "color": "000000ff"}]}}},
    {"name": "raise", "duration": 1, "bones": {"arm": {
      "rotate": [{"time": 0}, {"time": 1, "angle": -90}]}}},
    {"name": "slide", "duration": 1, "bones": {"root": {
      "translate": [{"time": 0}, {"time": 1, "x": 10}]}}}
  ]
})";

// Parsed on the first call and kept in a static, so each caller gets the same SkeletonData object.
// It is handed out as const because the tests share it: a change made through it would leak from
// one test to the next.
std::shared_ptr<const SkeletonData> Rig() {
    static auto data = SkeletonData::FromJson(kData, "rig.json");
    return data;
}

// Writes each entry as "slot:name=sprite" in list order, so a comparison checks the order as well
// as the content. An entry whose JSON gives no sprite shows its own name there, as in
// "0:crown=crown".
std::vector<std::string> Sprites(const Skin& skin) {
    std::vector<std::string> out;
    for (const auto& e : skin.entries())
        out.push_back(std::to_string(e.slotIndex) + ":" + e.name + "=" + e.sprite);
    return out;
}

TEST(SkinTest, CombiningAndRemovingEntries) {
    auto data = Rig();
    Skin mix("Mix");
    mix.AddSkin(*data->FindSkin("A"));
    // Entries are told apart by slot and name together, so B's "crown" joins A's "cap" on slot 0
    // instead of pushing it out.
    mix.AddSkin(*data->FindSkin("B"));
    EXPECT_EQ(Sprites(mix),
              (std::vector<std::string>{"0:cap=cap_a", "1:glasses=glasses_a", "0:crown=crown"}));
    mix.AddSkin(*data->FindSkin("C"));  // same slot and name: replaced in place
    EXPECT_EQ(Sprites(mix),
              (std::vector<std::string>{"0:cap=cap_c", "1:glasses=glasses_a", "0:crown=crown"}));
    // Removal goes by slot and name alone. The mix holds "cap" with sprite cap_c by now, and A's
    // entry with cap_a still removes it. The loop runs over A's list and not the mix's, so
    // removing does not disturb the iteration.
    for (const auto& e : data->FindSkin("A")->entries())
        mix.RemoveAttachment(e.slotIndex, e.name);
    EXPECT_EQ(Sprites(mix), Sprites(*data->FindSkin("B")));  // B's attachments are left
    for (const auto& e : data->defaultSkin()->entries())     // never mixed: nothing changes
        mix.RemoveAttachment(e.slotIndex, e.name);
    EXPECT_EQ(Sprites(mix), Sprites(*data->FindSkin("B")));
    EXPECT_EQ(mix.GetAttachment(0, "cap"), nullptr);
    ASSERT_NE(mix.GetAttachment(0, "crown"), nullptr);
    mix.AddSkin(mix);  // adding a skin to itself changes nothing
    EXPECT_EQ(mix.entries().size(), 1u);
}

// A slot keeps only the name of its attachment. The entry is looked up when attachment() is
// called, first in the set skin and then in the default one, so the same slot gives different
// answers as the skin changes.
TEST(SkeletonTest, AttachmentsResolveThroughTheSkinThenTheDefaultSkin) {
    Skeleton sk(Rig());
    Slot& hat = *sk.FindSlot("hat");
    EXPECT_EQ(hat.attachment(), nullptr);  // no skin: "cap" is in no skin looked at
    EXPECT_EQ(sk.FindSlot("hand")->attachment()->sprite, "hand");  // from the default skin
    sk.SetSkin("A");
    EXPECT_EQ(hat.attachment()->sprite, "cap_a");

    auto mixed = std::make_shared<Skin>("Mix");
    sk.SetSkin(mixed);
    EXPECT_EQ(hat.attachment(), nullptr);
    mixed->AddSkin(*Rig()->FindSkin("C"));  // a change to the set skin shows at once
    EXPECT_EQ(hat.attachment()->sprite, "cap_c");

    // Both the name and the colour are moved off their setup values first, so that the reset below
    // has something to undo in each.
    hat.SetAttachmentName("crown");
    hat.SetColor(Color::blue());
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(hat.attachmentName(), "cap");
    EXPECT_EQ(hat.color(), Color::white());
    EXPECT_EQ(sk.FindSlot("hand")->color(), Color::red());
    EXPECT_THROW(sk.SetSkin("nope"), SkeletonError);
}

// The hand is read before any call to UpdateWorldTransform, so a new skeleton must already have
// its world placement worked out. The arm's 90 degree turn takes the hand's local (2, 0) to (0,
// 2), and the arm's own (1, 0) makes that (1, 2).
TEST(SkeletonTest, WorldTransformComposesTheParents) {
    Skeleton sk(Rig());
    const Bone& hand = *sk.FindBone("hand");
    EXPECT_NEAR(hand.worldPosition().x, 1.f, 1e-5f);
    EXPECT_NEAR(hand.worldPosition().y, 2.f, 1e-5f);
    EXPECT_NEAR(hand.worldRotation(), 90.f, 1e-4f);
    Bone& root = *sk.FindBone("root");
    root.SetLocalPosition({5, 0});
    root.SetScale(2, 2);
    sk.UpdateWorldTransform();
    // The root's scale doubles the earlier (1, 2) to (2, 4), and its new position adds 5 to x,
    // giving (7, 4).
    EXPECT_NEAR(hand.worldPosition().x, 7.f, 1e-5f);
    EXPECT_NEAR(hand.worldPosition().y, 4.f, 1e-5f);
    // Going to world space and back must return the starting point even though the chain above the
    // hand now holds a shift, a turn and a scale.
    const Vec2 back = hand.WorldToLocal(hand.LocalToWorld({0.5f, -1}));
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, -1.f, 1e-5f);
}

struct SampleCase {
    float time;
    Vec2 position;   // the arm's local position: setup (1, 0) plus the key offsets
    float rotation;  // setup 90 plus the key angle
    float grey;      // colour channels r = g = b
};

// Each timeline is sampled on its own. At t = 0.25 the offset is a quarter of (2, 4), so the arm
// is at (1.5, 1); rotation has not reached its first key at 0.5 and holds that key's 10, giving
// 100; grey has gone an eighth of the way, to 0.875.
TEST(AnimationTest, KeysAreInterpolatedOverTheSetupPoseAndHeldOutsideThem) {
    const Animation& move = *Rig()->FindAnimation("move");
    // The last two rows lie outside the animation. Times 5 and -1 are neither wrapped nor refused,
    // but give the same pose as the end and the start.
    const std::vector<SampleCase> cases = {
        {0.0f, {1, 0}, 100, 1.f},  {0.25f, {1.5f, 1}, 100, 0.875f}, {0.5f, {2, 2}, 100, 0.75f},
        {1.0f, {3, 4}, 110, 0.5f}, {1.5f, {3, 4}, 120, 0.25f},      {2.0f, {3, 4}, 120, 0.f},
        {5.0f, {3, 4}, 120, 0.f},  {-1.f, {1, 0}, 100, 1.f},
    };
    for (const auto& c : cases) {
        // A new skeleton for each case keeps the pose of one sample from carrying over into the
        // next.
        Skeleton sk(Rig());
        move.Apply(sk, c.time);
        const Bone& arm = *sk.FindBone("arm");
        EXPECT_NEAR(arm.x(), c.position.x, 1e-5f) << "t = " << c.time;
        EXPECT_NEAR(arm.y(), c.position.y, 1e-5f) << "t = " << c.time;
        EXPECT_NEAR(arm.rotation(), c.rotation, 1e-4f) << "t = " << c.time;
        EXPECT_NEAR(arm.color().g, c.grey, 1e-5f) << "t = " << c.time;
        // Both colour keys end in "ff", so alpha stays at 1 while the other channels fade.
        EXPECT_FLOAT_EQ(arm.color().a, 1.f);
        EXPECT_FLOAT_EQ(sk.FindBone("hand")->x(), 2.f);  // not keyed: left alone
    }
}

// Scale keys are factors of the bone's setup scale, interpolated and held like the other keys,
// and blended from the current scale by alpha.
TEST(AnimationTest, ScaleKeysMultiplyTheSetupScale) {
    auto data = SkeletonData::FromJson(R"({
      "bones": [{"name": "root"}, {"name": "body", "parent": "root", "scaleX": 2, "scaleY": 0.5}],
      "animations": [{"name": "grow", "bones": {"body": {
        "scale": [{"time": 0, "x": 0.5}, {"time": 1, "x": 1.5, "y": 3}]}}}]
    })",
                                       "grow.json");
    const Animation& grow = *data->FindAnimation("grow");
    // The JSON gives this animation no duration, so the time of its last key, 1, is used.
    EXPECT_FLOAT_EQ(grow.duration(), 1.f);
    struct ScaleCase {
        float time, alpha, x, y;
    };
    // The first key has no "y", which counts as a factor of 1. At t = 0.5 the factors are
    // therefore 1 and 2, and the setup scale (2, 0.5) becomes (2, 1). With alpha 0.5 at t = 1 the
    // result lies half way from (2, 0.5) to (3, 1.5), at (2.5, 1).
    const std::vector<ScaleCase> cases = {
        {0.f, 1.f, 1.f, 0.5f},  {0.5f, 1.f, 2.f, 1.f},   {1.f, 1.f, 3.f, 1.5f},
        {4.f, 1.f, 3.f, 1.5f},  {1.f, 0.5f, 2.5f, 1.f},  {0.f, 0.f, 2.f, 0.5f},
    };
    for (const auto& c : cases) {
        // Alpha blends from whatever scale the bone has at that moment, so the expected numbers
        // hold only for a skeleton still in its setup pose.
        Skeleton sk(data);
        grow.Apply(sk, c.time, c.alpha);
        const Bone& body = *sk.FindBone("body");
        EXPECT_NEAR(body.scaleX(), c.x, 1e-5f) << "t = " << c.time << ", alpha = " << c.alpha;
        EXPECT_NEAR(body.scaleY(), c.y, 1e-5f) << "t = " << c.time << ", alpha = " << c.alpha;
    }
    // A scaled bone scales what hangs under it.
    Skeleton sk(data);
    grow.Apply(sk, 1.f);
    sk.UpdateWorldTransform();
    // The body sits unturned at the origin, so the local point (1, 1) lands exactly on the bone's
    // scale, (3, 1.5).
    const Vec2 corner = sk.FindBone("body")->LocalToWorld({1.f, 1.f});
    EXPECT_NEAR(corner.x, 3.f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.5f, 1e-5f);
}

// Update moves the entries' time and Apply writes the pose, so a test advances the state and then
// reads the arm through ArmRotation. The skeleton and the state are built on the same data.
class StateTest : public ::testing::Test {
  protected:
    float ArmRotation() {
        state.Apply(sk);
        return sk.FindBone("arm")->rotation();
    }
    Skeleton sk{Rig()};
    AnimationState state{Rig()};
};

// A refused call must leave the track empty, and Apply reports with false that no entry was there
// to play.
TEST_F(StateTest, SetAnimationRefusesUnknownNamesAndNegativeTracks) {
    EXPECT_THROW(state.SetAnimation(0, "fly", false), SkeletonError);
    EXPECT_THROW(state.SetAnimation(-1, "raise", false), SkeletonError);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_FALSE(state.Apply(sk));
}

TEST_F(StateTest, AnEntryCompletesOncePlayedThroughAndHoldsOrLoops) {
    auto once = state.SetAnimation(0, "raise", false);
    EXPECT_EQ(state.GetCurrent(0), once);
    EXPECT_FLOAT_EQ(once->animation().duration(), 1.f);
    state.Update(0.5f);
    EXPECT_FALSE(once->isComplete());
    // "raise" turns the arm by -90 over one second from its setup 90, so half way through it
    // stands at 45.
    EXPECT_NEAR(ArmRotation(), 45.f, 1e-4f);
    EXPECT_FLOAT_EQ(once->animationLast(), 0.5f);
    state.Update(0.5f);
    // Reaching the duration exactly already counts as complete.
    EXPECT_TRUE(once->isComplete());
    state.Update(3.f);
    EXPECT_NEAR(ArmRotation(), 0.f, 1e-4f);  // held at the end

    auto looped = state.SetAnimation(0, "raise", true);  // replaces, from the start
    EXPECT_NE(looped, once);
    EXPECT_FLOAT_EQ(looped->trackTime(), 0.f);
    state.Update(1.25f);
    // Completion looks at the track time, which runs on to 1.25, while the animation time wraps to
    // 0.25. The pose follows the wrapped time: 90 - 0.25 * 90 = 67.5.
    EXPECT_TRUE(looped->isComplete());
    EXPECT_NEAR(looped->animationTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(ArmRotation(), 67.5f, 1e-4f);
}

// The entry's 2 and the state's 0.5 cancel out, so 0.3 seconds stay 0.3. Later -10 * 0.5 would
// take the track time to -4.7, and it stops at 0 instead.
TEST_F(StateTest, TimeScalesOfTheStateAndTheEntryMultiply) {
    auto e = state.SetAnimation(0, "raise", false);
    e->SetTimeScale(2.f);
    state.SetTimeScale(0.5f);
    state.Update(0.3f);
    EXPECT_NEAR(e->trackTime(), 0.3f, 1e-6f);
    e->SetTimeScale(-10.f);  // never below the start
    state.Update(1.f);
    EXPECT_FLOAT_EQ(e->trackTime(), 0.f);
}

TEST_F(StateTest, AFrozenEntryShowsItsAnimationStartAndCompletesAtTheEnd) {
    // The way a hold scrubs: set anew each frame, frozen at time t.
    for (float t : {0.f, 0.3f, 0.99f, 1.f}) {
        auto e = state.SetAnimation(0, "raise", false);
        e->SetTimeScale(0.f);
        // Each pass replaces the entry of the pass before. With a mix longer than zero the old
        // pose would be blended into the new one.
        e->SetMixDuration(0.f);
        e->SetAnimationStart(t);
        e->SetAnimationLast(t);
        state.Update(1.f / 60.f);
        EXPECT_NEAR(ArmRotation(), 90.f - 90.f * t, 1e-4f) << t;
        // Time scale 0 keeps the track time at 0, yet an entry that starts at t = 1, the end of
        // "raise", counts as complete.
        EXPECT_EQ(e->isComplete(), t >= 1.f) << t;
    }
}

TEST_F(StateTest, HigherTracksOverrideLowerOnesAndApplyStartsFromTheSetupPose) {
    state.SetAnimation(0, "move", false);
    // Starting at 1 puts "raise" at its last key without any Update, so the arm's rotation is 0 at
    // once. Track 1 is left empty on purpose: track numbers may have gaps.
    state.SetAnimation(2, "raise", false)->SetAnimationStart(1.f);
    EXPECT_EQ(state.tracks(), (std::vector<int>{0, 2}));
    EXPECT_NEAR(ArmRotation(), 0.f, 1e-4f);            // track 2's rotation wins
    EXPECT_NEAR(sk.FindBone("arm")->x(), 1.f, 1e-5f);  // track 0 still moves it (t = 0)
    state.ClearTrack(2);
    EXPECT_NEAR(ArmRotation(), 100.f, 1e-4f);
    state.ClearTracks();
    // Nothing plays any more, but Apply still resets the pose, so a rotation set by hand does not
    // outlive the next Apply.
    sk.FindBone("arm")->SetRotation(5.f);
    EXPECT_NEAR(ArmRotation(), 90.f, 1e-4f);  // back to the setup pose
}

TEST_F(StateTest, AMixFadesTheNewEntryInOverTheOld) {
    state.SetDefaultMix(0.5f);
    auto first = state.SetAnimation(0, "raise", false);  // nothing to mix from
    EXPECT_FLOAT_EQ(first->mixDuration(), 0.f);
    state.Update(1.f);                                   // raise at its end: rotation 0
    auto second = state.SetAnimation(0, "move", false);  // move at t: rotation 100
    EXPECT_FLOAT_EQ(second->mixDuration(), 0.5f);
    EXPECT_EQ(second->mixingFrom(), first);
    state.Update(0.25f);
    // Half of the 0.5 second mix has passed: the old entry holds 0, "move" gives 100, and the
    // blend is 50.
    EXPECT_NEAR(ArmRotation(), 50.f, 1e-3f);  // half way
    state.Update(0.25f);
    // The old entry is let go once the mix time is used up, and this shows before the next Apply.
    EXPECT_EQ(second->mixingFrom(), nullptr);
    EXPECT_NEAR(ArmRotation(), 100.f, 1e-3f);
}

class SkeletonAnimationTest : public EngineTest {
  protected:
    // The animation name and the loop flag are set before the data, because SetSkeletonData builds
    // the skeleton and starts the animation from the values it finds then.
    Ref<SkeletonAnimation> Make(const char* animation = "", bool loop = false) {
        auto go = GameObject::Create("Rig");
        auto anim = go->AddComponent<SkeletonAnimation>();
        anim->SetAnimationName(animation);
        anim->SetLoop(loop);
        anim->SetSkeletonData(Rig());
        return anim;
    }
    // "slide" moves the root by 10 in one second, so this value divided by 10 is the animation
    // time reached.
    static float RootX(SkeletonAnimation& a) { return a.skeleton().FindBone("root")->x(); }
};

TEST_F(SkeletonAnimationTest, EachFrameAdvancesByScaledTimeTimesItsOwnTimeScale) {
    auto anim = Make("slide");
    EXPECT_FLOAT_EQ(RootX(*anim), 0.f);
    Step(15);  // a quarter second
    EXPECT_NEAR(RootX(*anim), 2.5f, 1e-3f);
    anim->SetTimeScale(2.f);
    // Six frames at double speed add 0.2 seconds of animation, which moves the root 2 further,
    // from 2.5 to 4.5.
    Step(6);  // 0.1 s at double speed
    EXPECT_NEAR(RootX(*anim), 4.5f, 1e-3f);
    Time::SetTimeScale(0.f);
    Step(10);
    EXPECT_NEAR(RootX(*anim), 4.5f, 1e-3f);
    // The global scale goes back to 1 before the component's own is set to 0, so the second
    // standstill can only come from the component.
    Time::SetTimeScale(1.f);
    anim->SetTimeScale(0.f);
    Step(10);
    EXPECT_NEAR(RootX(*anim), 4.5f, 1e-3f);
    EXPECT_FALSE(anim->animationState().GetCurrent(0)->isComplete());
}

// A frame poses the bones, then calls updateLocal, then works out world placement. A handler that
// ran before the posing would have its change overwritten; one that ran after the world step would
// show its change a frame late.
TEST_F(SkeletonAnimationTest, UpdateLocalSeesAnimatedLocalsAndItsChangesReachWorldPlacement) {
    auto anim = Make("raise");
    std::vector<float> seen;
    auto sub280 = anim->updateLocal.Add([&](SkeletonAnimation& a) {
        seen.push_back(a.skeleton().FindBone("arm")->rotation());
        a.skeleton().FindBone("hand")->SetLocalPosition({0, 0});  // pin the hand on the arm
    });
    Step(30);  // half of "raise": the arm at 45 degrees
    // One call for each frame. The assertion stops the test here on a mismatch, since back() on an
    // empty vector is undefined.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen.back(), 45.f, 1e-2f);
    const Bone& hand = *anim->skeleton().FindBone("hand");
    // With its local offset gone the hand sits on the arm's own origin, (1, 0), whatever the arm's
    // angle.
    EXPECT_NEAR(hand.worldPosition().x, 1.f, 1e-5f);
    EXPECT_NEAR(hand.worldPosition().y, 0.f, 1e-5f);
}

TEST_F(SkeletonAnimationTest, InitialisationSkinsAnimatesAndReportsWhatItCannotFind) {
    auto go = GameObject::Create("Rig");
    auto anim = go->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(anim->valid());
    EXPECT_THROW(anim->skeleton(), NullReferenceException);
    EXPECT_THROW(anim->animationState(), NullReferenceException);
    Step();  // no data: the frame does nothing

    anim->SetInitialSkinName("A");
    anim->SetAnimationName("raise");
    anim->SetLoop(true);
    anim->SetSkeletonData(Rig());
    EXPECT_EQ(anim->skeleton().FindSlot("hat")->attachment()->sprite, "cap_a");
    EXPECT_TRUE(anim->animationState().GetCurrent(0)->loop());
    EXPECT_EQ(anim->skeleton().color(), Color::white());
    anim->skeleton().SetColor({1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(anim->skeleton().color().a, 0.5f);

    anim->SetInitialSkinName("Z");
    anim->SetAnimationName("fly");
    // Initialize starts over from the present names. Unknown ones are logged, not thrown, and the
    // component stays valid with neither the old skin "A" nor the old "raise" left in place.
    anim->Initialize();
    EXPECT_TRUE(anim->valid());
    EXPECT_EQ(anim->skeleton().skin(), nullptr);
    EXPECT_EQ(anim->animationState().GetCurrent(0), nullptr);
    // The message names the data by the "name" field of the JSON, "rig", and not by the file name
    // given to FromJson.
    EXPECT_TRUE(log_->Contains(LogType::Error, "skin 'Z' not found in 'rig'"));
    EXPECT_TRUE(log_->Contains(LogType::Error, "animation 'fly' not found in 'rig'"));

    anim->Clear();
    EXPECT_FALSE(anim->valid());
}

}  // namespace
