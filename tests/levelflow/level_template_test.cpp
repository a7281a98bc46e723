// A level-shaped template from content/levels (timeline -> sequence -> tap, hold, swipe, shake)
// is read, copied into the scene and solved by injected touches and a shake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/input/Input.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/core/FlowControl.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/mechanics/TapHold.h"
#include "levelflow/mechanics/TapMechanics.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::GameObject;
using engine::Ref;
using engine::Touch;
using namespace VisualFlow;

namespace {

// The root is found by climbing three levels from this source file's compile-time path, so the
// test doesn't depend on the working directory. A file that can't be opened yields an empty
// string, not an error.
std::string ReadLevelFile(const char* name) {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "content" / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 2.0 duration is the time the finished hold is expected to show further down; change both
// together.
constexpr const char* kLid = R"({
  "name": "lid", "bones": [{"name": "root"}], "slots": [], "skins": [],
  "animations": [{"name": "open", "duration": 2.0}]
})";

class LevelTemplateTest : public trickbox::testing::MechanicsTest {};

TEST_F(LevelTemplateTest, TheTapHoldSwipeShakeLevelIsSolvedByInjectedInput) {
    std::string error;
    auto level = engine::content::ReadTemplateText(ReadLevelFile("tap_hold_swipe_shake.json"),
                                                   "tap_hold_swipe_shake.json", &error);
    ASSERT_TRUE(level) << error;
    auto copy = engine::Instantiate(*level);
    ASSERT_TRUE(copy);
    // Looks the step up by name on each call; the name must match a child under "Script" in the
    // template, since the result of Find is dereferenced unchecked.
    auto script = [&](const char* name) {
        return copy->transform()
            .Find(std::string("Script/") + name)
            ->gameObject()
            .GetComponent<VisualAction>();
    };
    // The lookup returns the base type, but the skeleton field belongs to the derived one. A step
    // of another type casts to null and stops at the assert.
    auto hold = Ref<HoldToPlaySpineAnimation>(
        dynamic_cast<HoldToPlaySpineAnimation*>(script("HoldTheHandle").get()));
    ASSERT_TRUE(hold);
    // The skeleton is not part of the template: wire one in.
    auto skeleton = GameObject::Create("lid")->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonData(engine::SkeletonData::FromJson(kLid, "lid"));
    // Wired before Play, so the skeleton is in place when the sequence reaches the hold.
    hold->skeletonAnimation = skeleton;

    auto timeline = copy->GetComponent<Timeline>();
    ASSERT_TRUE(timeline);
    auto play = timeline->Play();
    Step();

    Tap(Pixel(3, 3));  // off every area: nothing
    EXPECT_TRUE(script("TapTheButton")->IsExecuting());
    Tap(Pixel(0.2f, 0.1f));
    EXPECT_TRUE(script("TapTheButton")->Completed());
    EXPECT_TRUE(hold->IsExecuting());

    // One injection keeps the finger down through all ten steps, 10 x 0.05 s, until the release
    // below.
    Touch::Inject(0, Pixel(2, 2), true);
    Step(10, 0.05f);  // 0.5 s held
    Touch::Inject(0, Pixel(2, 2), false);
    Step();
    EXPECT_TRUE(hold->Completed());
    EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->animationStart(), 2.0f);

    SwipeFrom(Pixel(-2, -2), {120, 0});  // the wrong way
    EXPECT_TRUE(script("SwipeTheLidUp")->IsExecuting());
    // Same start point as the rejected swipe, now mostly upward; the sideways 10 against 150 is
    // tolerated.
    SwipeFrom(Pixel(-2, -2), {10, 150});
    Step();
    EXPECT_TRUE(script("SwipeTheLidUp")->Completed());

    // The shake is the last step, so completing it also completes the timeline's task.
    engine::Input::SetAcceleration({0, 3, 0});
    Step(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(script("ShakeIt")->Completed());
    EXPECT_EQ(device->records().size(), 1u);
    // A log entry of any severity fails this, not just errors.
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

}  // namespace
