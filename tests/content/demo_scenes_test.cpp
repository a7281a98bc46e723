// The demonstration's scenes as the executable plays them: the two scenes, their scene data,
// the fades and the loading screen read from the game's content, and the change from the first
// scene to the second run to its end headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo/DemoContext.h"
#include "app/demo/DemoScenes.h"
#include "app/demo/DemoUi.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "framework/services/ServiceLocator.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::LogType;
using engine::SceneManager;

namespace {

std::string GameContentDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
        .string();
}

struct Case {
    const char* name;
    int holdFrames;  // the engine's scene load stays at 0 this long, then
    int loadFrames;  // rises to 0.9 over this many frames
    float fps;
    float firstValue;  // the loading screen's first value
};

class DemoScenesTest : public trickbox::testing::EngineTest,
                       public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::content::Mount(GameContentDir())) << log_->Dump();
    }
    void TearDown() override {
        engine::content::Reset();
        EngineTest::TearDown();
        Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    }
    static int TransientsLeft() {
        return static_cast<int>(
            GameObject::FindObjectsOfType<Rook::SceneManagement::BaseSceneTransition>(true).size() +
            GameObject::FindObjectsOfType<Rook::SceneManagement::BaseLoadingScene>(true).size());
    }
};

TEST_P(DemoScenesTest, TheChangeFromTheFirstSceneToTheSecondRunsToItsEnd) {
    const Case c = GetParam();
    const float dt = 1.f / c.fps;
    SceneManager::SetLoadHoldFrames(c.holdFrames);
    SceneManager::SetLoadFrames(c.loadFrames);
    ASSERT_TRUE(SceneManager::LoadScene("DemoFirst"));
    auto* context = Demo::DemoContext::Current();
    ASSERT_NE(context, nullptr) << log_->Dump();
    engine::Ref<Demo::DemoContext> contextRef(context);
    ASSERT_TRUE(context->IsInitialized());
    ASSERT_TRUE(context->FrameOf(Demo::Mark::kFirstEntered));
    auto first = GameObject::FindObjectOfType<Demo::FirstScene>();
    ASSERT_TRUE(first);
    EXPECT_EQ(context->CurrentSceneController(), first.get());

    int frames = 0;
    while (!context->ChangeFinished() && frames < 600) {
        Step(1, dt);
        ++frames;
    }
    ASSERT_TRUE(context->ChangeFinished()) << log_->Dump();
    EXPECT_EQ(log_->Count(LogType::Error) + log_->Count(LogType::Exception), 0u) << log_->Dump();

    // The steps in the order the change passes them.
    std::vector<std::int64_t> at;
    for (const char* mark : {Demo::Mark::kRequest, Demo::Mark::kExitDone, Demo::Mark::kLoaded,
                             Demo::Mark::kInitialized, Demo::Mark::kEntered,
                             Demo::Mark::kLoadingEnded, Demo::Mark::kEnterDone}) {
        auto frame = context->FrameOf(mark);
        ASSERT_TRUE(frame) << mark;
        at.push_back(*frame);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << ::testing::PrintToString(at);
    // The first scene stays for half a second; both fades take 0.3 s; a held-back load keeps the
    // loading screen up until it has finished.
    const auto phases = context->Phases();
    EXPECT_NEAR(static_cast<double>(at[0]), 0.5 * c.fps, 1.0);
    EXPECT_NEAR(static_cast<double>(*phases.exitTransition), 0.3 * c.fps, 1.0);
    EXPECT_NEAR(static_cast<double>(*phases.enterTransition), 0.3 * c.fps, 1.0);
    EXPECT_GE(*phases.sceneLoad, 1);
    EXPECT_GE(*phases.sceneLoad + *phases.exitTransition, c.holdFrames + c.loadFrames);
    EXPECT_GE(*phases.fill, 1);
    EXPECT_EQ(*phases.enter, 4);  // entry, enter transition spawned, assets released, one more

    // The loading screen: first value by the load's state, then up to exactly 1.
    const auto& values = context->Progress();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), c.firstValue) << ::testing::PrintToString(values);
    EXPECT_EQ(values.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    // The second scene is current and entered, its screen shows, the preloaded prop is placed,
    // and the context with its short-term memory came along.
    auto second = GameObject::FindObjectOfType<Demo::SecondScene>();
    ASSERT_TRUE(second);
    EXPECT_FALSE(GameObject::FindObjectOfType<Demo::FirstScene>());
    EXPECT_EQ(context->CurrentSceneController(), second.get());
    EXPECT_TRUE(second->IsEnter());
    auto title = GameObject::FindObjectOfType<Demo::TitleView>();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->IsShowing());
    EXPECT_EQ(title->Title(), "Second scene");
    ASSERT_TRUE(second->Prop());
    EXPECT_EQ(second->Prop()->name(), "Lamp");
    auto visits = context->GetShortTermMemory()->RetrieveMemory<Demo::SceneVisits>();
    ASSERT_TRUE(visits);
    EXPECT_EQ(visits->scenes, (std::vector<std::string>{"First scene", "Second scene"}));
    EXPECT_TRUE(contextRef);
    EXPECT_EQ(Rook::SceneManagement::BaseContext::Instance(), context);

    // Frames reach the new scene; the loading screen and the fades remove themselves.
    const int executed = second->FramesExecuted();
    Step(static_cast<int>(c.fps), dt);
    EXPECT_EQ(second->FramesExecuted(), executed + static_cast<int>(c.fps));
    EXPECT_EQ(TransientsLeft(), 0);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

INSTANTIATE_TEST_SUITE_P(Loads, DemoScenesTest,
                         ::testing::Values(Case{"LoadedDuringTheExitFade", 0, 1, 60.f, 0.5f},
                                           Case{"HeldPastTheExitFade", 30, 10, 60.f, 0.05f},
                                           Case{"ThirtyFramesPerSecond", 0, 1, 30.f, 0.5f}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
