// Level templates from content/levels are read, copied into the scene and solved by injected
// input only: tap, hold, swipe and shake; a drag into a lock and an answer on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/input/Input.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "levelflow/core/FlowControl.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/hints/Hints.h"
#include "levelflow/mechanics/Choice.h"
#include "levelflow/mechanics/Drag.h"
#include "levelflow/mechanics/TapHold.h"
#include "levelflow/mechanics/TapMechanics.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::GameObject;
using engine::Ref;
using engine::Touch;
using namespace VisualFlow;

namespace {

std::string ReadLevelFile(const char* name) {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "content" / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    auto script = [&](const char* name) {
        return copy->transform()
            .Find(std::string("Script/") + name)
            ->gameObject()
            .GetComponent<VisualAction>();
    };
    auto hold = Ref<HoldToPlaySpineAnimation>(
        dynamic_cast<HoldToPlaySpineAnimation*>(script("HoldTheHandle").get()));
    ASSERT_TRUE(hold);
    // The skeleton is not part of the template: wire one in.
    auto skeleton = GameObject::Create("lid")->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonData(engine::SkeletonData::FromJson(kLid, "lid"));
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

    Touch::Inject(0, Pixel(2, 2), true);
    Step(10, 0.05f);  // 0.5 s held
    Touch::Inject(0, Pixel(2, 2), false);
    Step();
    EXPECT_TRUE(hold->Completed());
    EXPECT_FLOAT_EQ(skeleton->animationState().GetCurrent(0)->animationStart(), 2.0f);

    SwipeFrom(Pixel(-2, -2), {120, 0});  // the wrong way
    EXPECT_TRUE(script("SwipeTheLidUp")->IsExecuting());
    SwipeFrom(Pixel(-2, -2), {10, 150});
    Step();
    EXPECT_TRUE(script("SwipeTheLidUp")->Completed());

    engine::Input::SetAcceleration({0, 3, 0});
    Step(2);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_TRUE(script("ShakeIt")->Completed());
    EXPECT_EQ(device->records().size(), 1u);
    EXPECT_TRUE(log_->entries().empty()) << log_->Dump();
}

// The key is dragged into the lock (a drop short of it runs nothing and the key stays where it
// fell), then the spider question is answered: a press before the lock is open, a wrong count
// and the right one, all as touches on the screen. The level's path hint, started as the hint
// button would, moves its pointer from the key to the lock until the key is in.
TEST_F(LevelTemplateTest, TheDragChoiceLevelIsSolvedByInjectedTouches) {
    const auto content =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(engine::content::Mount(content.string())) << log_->Dump();
    auto level = std::dynamic_pointer_cast<engine::ObjectTemplate>(
        engine::content::AssetDatabase::LoadAddress("Sample_DragChoice"));
    ASSERT_TRUE(level) << log_->Dump();
    auto copy = engine::Instantiate(*level);
    auto find = [&](const char* path) { return Ref<GameObject>(&copy->transform().Find(path)->gameObject()); };
    auto key = find("Key");
    auto drag = find("Script/PutTheKeyInTheLock")->GetComponent<DragIn>();
    auto question = find("Script/HowManyLegs")->GetComponent<MakeChoice>();
    auto tryAgain = find("Script/HowManyLegs/Canvas/TryAgain");
    auto lockFirst = find("Script/HowManyLegs/Canvas/LockFirst");
    auto header = find("Key/Header")->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(drag && question && header);
    EXPECT_FALSE(header->enabled()) << "the header starts hidden";
    // The answers sit at fixed fractions of the screen.
    const engine::Vec2 six{0.3f * 1000.f, 0.15f * 1000.f};
    const engine::Vec2 eight{0.7f * 1000.f, 0.15f * 1000.f};

    auto hint = find("Hints/ShowTheWay")->GetComponent<ShowHintPath>();
    auto pointer = find("Hints/Pointer");
    auto pointerSprite = pointer->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(hint && pointerSprite);
    EXPECT_FALSE(pointerSprite->enabled()) << "the pointer starts hidden";
    ASSERT_EQ(hint->path.size(), 2u);
    EXPECT_EQ(hint->path[0], (engine::Vec3{0, -2, 0}));
    EXPECT_EQ(hint->path[1], (engine::Vec3{0, 1.5f, 0}));

    auto timeline = copy->GetComponent<Timeline>();
    auto play = timeline->Play();
    Step();
    auto hinting = hint->Execute({});
    EXPECT_TRUE(pointerSprite->enabled());
    Step(30);  // half of the one-second trip from the key to the lock
    EXPECT_GT(pointer->transform().position().y, -1.5f);
    EXPECT_LT(pointer->transform().position().y, 1.f);
    EXPECT_FALSE(hinting.IsCompleted());

    Tap(eight);  // the right answer, but the lock is still shut
    Step(6);
    EXPECT_NEAR(lockFirst->transform().localScale().x, 1.f, 0.02f);
    EXPECT_TRUE(drag->IsExecuting());

    // Dropped short of the lock: the drag goes on, the key stays where it fell.
    Touch::Inject(0, Pixel(0, -2), true);
    Step();
    EXPECT_TRUE(header->enabled()) << "shown while held";
    Touch::Inject(0, Pixel(0, -0.5f), true);
    Step(2);
    Touch::Inject(0, Pixel(0, -0.5f), false);
    Step();
    EXPECT_NEAR(key->transform().position().y, -0.5f, 1e-4f);
    EXPECT_FALSE(header->enabled());
    EXPECT_TRUE(drag->IsExecuting());

    Touch::Inject(0, Pixel(0.1f, -0.5f), true);
    Touch::Inject(0, Pixel(0.1f, 1.4f), true);
    Touch::Inject(0, Pixel(0.1f, 1.4f), true);
    Touch::Inject(0, Pixel(0.1f, 1.4f), false);
    Step(4);
    Step();
    EXPECT_TRUE(drag->Completed());
    EXPECT_TRUE(hinting.IsCompletedSuccessfully()) << "the hint ends with its drag";
    EXPECT_EQ(Touch::fingerDown().Count(), 0u);
    EXPECT_EQ(Touch::fingerUp().Count(), 0u);
    EXPECT_TRUE(question->running());
    EXPECT_EQ(audio->played, (std::vector<std::string>{"SFX_Found"}));

    Tap(six);
    EXPECT_EQ(audio->played.back(), "SFX_Wrong");
    Step(6);
    EXPECT_NEAR(tryAgain->transform().localScale().x, 1.f, 0.02f);
    EXPECT_FALSE(play.IsCompleted());
    Tap(eight);
    Step();
    EXPECT_TRUE(question->Completed());
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    const engine::Vec3 solved = key->transform().position();
    EXPECT_NEAR(solved.y, 1.4f, 1e-4f);
    // The key stays in the lock.
    Touch::Inject(0, Pixel(0.1f, 1.4f), true);
    Touch::Inject(0, Pixel(2, 3), true);
    Touch::Inject(0, Pixel(2, 3), false);
    Step(4);
    EXPECT_EQ(key->transform().position(), solved);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0u) << log_->Dump();
    engine::content::Reset();
}

}  // namespace
