// Every level of the game's catalogue is played through the game scene's level loop, headless,
// by its solution script: "lvcoml" must come within the frame limit. The same script with its
// first gesture changed must not solve the level, and a level without a script fails.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Touch.h"
#include "framework/messaging/Messenger.h"
#include "game/autoplay/SolutionScript.h"
#include "game/core/EventKey.h"
#include "game/levels/LevelRepository.h"
#include "game/scene/GameScene.h"
#include "tests/game/solution_fixture.h"
#include "tests/game/startup_fixture.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using Rook::EventSystem::Messenger;

constexpr int kFrameLimit = 900;  // 15 s of play at 60 frames a second
constexpr int kSettleFrames = 60;

class LevelSolutionsTest : public GameStartupTest {
  protected:
    static Game::GameScene& Scene() { return *GameObject::FindObjectOfType<Game::GameScene>(); }
    // Starts the level of `order` the way the map does, and waits until it is on the screen.
    Ref<GameObject> StartLevel(std::int32_t order, bool first) {
        if (!first)  // the first level starts with the game scene
            Messenger::Broadcast(Game::EventKey::PlayLevel, order);
        StepUntil([&] { return Scene().LevelRoot() && Scene().CurrentLevel()->Order() == order; }, 300);
        Step(kSettleFrames);
        return Scene().LevelRoot();
    }
    // Plays the script on the level; the frames it took until "lvcoml", or -1.
    int Play(const Ref<GameObject>& level, const nlohmann::json& script, const std::string& name) {
        CompletionCounter completions;
        return PlaySolution(level, script, name, [this] { Step(); },
                            [&] { return completions.count() > 0; }, kFrameLimit);
    }
};

TEST_F(LevelSolutionsTest, EveryLevelIsSolvedByItsScriptAndNotByItsWrongScript) {
    Boot(true);
    ASSERT_LT(StepUntil([] { return InGameScene(); }), 2000) << log_->Dump();
    const auto solutions = LevelSolutions();
    ASSERT_TRUE(solutions.is_object()) << "no solution scripts in the catalogue";
    const auto& levels = context_->LevelRepository()->GetAll();
    ASSERT_GE(levels.size(), 16u);
    log_->Clear();  // start-up reports the remote values as errors; the levels start here

    for (const auto& row : levels) {
        const std::string address = row->TemplateAddress();
        SCOPED_TRACE(address);
        // An unsolved level before this one is replaced by it, so one failure stays one.
        const auto level = StartLevel(row->Order(), row == levels.front());
        ASSERT_TRUE(level) << "level " << address << " did not start\n" << log_->Dump();
        if (!solutions.contains(address)) {
            ADD_FAILURE() << "level " << address << " has no solution script";
            continue;
        }
        const auto& entry = solutions[address];
        ASSERT_TRUE(entry.contains("solution") && entry.contains("wrong")) << entry.dump();
        const auto right = Game::ParseSolutionScript(entry["solution"].dump(), address);
        const auto wrong = Game::ParseSolutionScript(entry["wrong"].dump(), address);
        ASSERT_EQ(right.size(), wrong.size());
        EXPECT_FALSE(right.front() == wrong.front()) << "the wrong script's first gesture is changed";
        EXPECT_TRUE(std::equal(right.begin() + 1, right.end(), wrong.begin() + 1));

        EXPECT_EQ(Play(level, entry["wrong"], address + " (wrong)"), -1)
            << "the wrong script solved " << address;
        if (!level)
            continue;  // solved by the wrong script: the level has gone
        EXPECT_GT(Play(level, entry["solution"], address), 0)
            << "the solution did not solve " << address << "\n" << log_->Dump();
        Step(kSettleFrames);
        EXPECT_EQ(engine::Touch::fingers().size(), 0u);
    }
    // A solved level's script sequence logs its cancellation when the level is cleaned up;
    // any other error is a fault.
    for (const auto& entry : log_->entries())
        if (entry.type == engine::LogType::Error &&
            entry.message.find("OperationCanceledException") == std::string::npos)
            ADD_FAILURE() << entry.message;
}

TEST(SolutionScriptTest, GesturesAreReadAndFaultsNamed) {
    const auto gestures = Game::ParseSolutionScript(
        R"([{"tap": "A"}, {"hold": "B", "seconds": 1.5}, {"swipe": "C", "direction": "Up"},
            {"drag": "D", "onto": "E"}, {"draw": ["F", "G"]}, {"rub": ["H"]},
            {"scratch": "I", "size": [2, 1]}, {"shake": true}, {"answer": 2}, {"wait": 0.5}])",
        "script");
    ASSERT_EQ(gestures.size(), 10u);
    EXPECT_EQ(gestures[1].seconds, 1.5f);
    EXPECT_EQ(gestures[3].onto, "E");
    EXPECT_EQ(gestures[4].points, (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(gestures[8].answer, 2);
    const struct {
        const char* text;
        const char* fault;
    } bad[] = {
        {"[]", "non-empty array"},
        {R"([{"hold": "B"}])", "gesture 0: a hold needs \"seconds\""},
        {R"([{"tap": "A"}, {"swipe": "C", "direction": "North"}])", "gesture 1"},
        {R"([{"drag": "D"}])", "\"onto\""},
        {R"([{"fly": "X"}])", "unknown gesture"},
        {"[{", "script"},
    };
    for (const auto& c : bad) {
        try {
            Game::ParseSolutionScript(c.text, "script");
            ADD_FAILURE() << c.text << " was read";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game_test
