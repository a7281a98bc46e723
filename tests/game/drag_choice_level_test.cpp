// Level 18 of the game (content/levels/game/level_18.json): a key dragged into a lock, a
// counting question answered on the screen and a path hint, played by injected touches only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/localization/NullLocalizationService.h"
#include "engine/render/Renderer.h"
#include "framework/messaging/Messenger.h"
#include "game/scene/GameScene.h"
#include "levelflow/hints/Hints.h"
#include "levelflow/mechanics/Choice.h"
#include "levelflow/mechanics/Drag.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::GameObject;
using engine::Ref;
using engine::Touch;
using namespace VisualFlow;

namespace {

class DragChoiceLevelTest : public trickbox::testing::LevelContentTest {
  protected:
    // The level's question label asks for its text when it wakes.
    void SetUp() override {
        LevelContentTest::SetUp();
        Rook::Services::ServiceLocator::Register<Rook::Localization::ILocalizationService>(
            std::make_shared<Rook::Localization::NullLocalizationService>());
    }
    void TearDown() override {
        Rook::Services::ServiceLocator::RemoveService<Rook::Localization::ILocalizationService>();
        LevelContentTest::TearDown();
    }
};

// The key is dragged into the lock (a drop short of it runs nothing and the key stays where it
// fell), then the spider question is answered: a press before the lock is open, a wrong count
// and the right one, all as touches on the screen. The level's path hint, started as the hint
// button would, moves its pointer from the key to the lock until the key is in.
TEST_F(DragChoiceLevelTest, IsSolvedByInjectedTouchesWithItsPathHint) {
    auto copy = Level("L18");
    ASSERT_TRUE(copy);
    auto find = [&](const char* path) { return Find(copy, path); };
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

    int completions = 0;
    Rook::EventSystem::Messenger::AddListener(
        "lvcoml", Rook::EventSystem::Callback<>([&completions] { ++completions; }));
    auto player = copy->GetComponent<Game::LevelPlayer>();
    auto hints = copy->GetComponent<Game::HintPlayer>();
    ASSERT_TRUE(player && hints);
    auto play = player->Play();
    Step();
    auto hinting = hint->Execute({});  // what the hint player runs for the paid hint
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
    EXPECT_EQ(completions, 1) << "the level says it is solved";
    const engine::Vec3 solved = key->transform().position();
    EXPECT_NEAR(solved.y, 1.4f, 1e-4f);
    // The key stays in the lock.
    Touch::Inject(0, Pixel(0.1f, 1.4f), true);
    Touch::Inject(0, Pixel(2, 3), true);
    Touch::Inject(0, Pixel(2, 3), false);
    Step(4);
    EXPECT_EQ(key->transform().position(), solved);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0u) << log_->Dump();
}

}  // namespace
