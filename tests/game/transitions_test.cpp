// The wipe transition and the fading loading screen: on their own frame by frame, and in a scene
// change read from the game's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/services/ServiceLocator.h"
#include "game/transitions/Transitions.h"
#include "tests/support/CopyingPools.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using namespace Game;

namespace TransitionTests {

class First : public Rook::SceneManagement::BaseSceneController {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
    TB_REFLECT(First, "Tests.Transitions", Rook::SceneManagement::BaseSceneController) {}
};
class Second : public Rook::SceneManagement::BaseSceneController {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
    void OnEnter() override { enteredFrame = static_cast<int>(engine::Time::frameCount()); }
    int enteredFrame = -1;
    TB_REFLECT(Second, "Tests.Transitions", Rook::SceneManagement::BaseSceneController) {}
};
class Context : public Rook::SceneManagement::BaseContext {
    TB_REFLECT(Context, "Tests.Transitions", Rook::SceneManagement::BaseContext) {}
};

constexpr float kFrame = 1.f / 16.f;  // exact in binary, so tween times add up exactly

class TransitionsTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        pools = std::make_shared<trickbox::testing::CopyingPools>();
        Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
    }
    void TearDown() override {
        engine::content::Reset();
        Rook::Services::ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
        EngineTest::TearDown();
    }
    Ref<WipeSceneTransition> Wipe(FadeMode mode, float duration) {
        auto go = GameObject::Create("wipe");
        auto screen = go->AddComponent<engine::ScreenTransition>();
        auto wipe = go->AddComponent<WipeSceneTransition>();
        wipe->fadeMode = mode;
        wipe->duration = duration;
        wipe->screenTransition = screen;
        return wipe;
    }
    std::shared_ptr<trickbox::testing::CopyingPools> pools;
};

TEST_F(TransitionsTest, AWipeSweepsItsCutOffReportsDoneAtTheEndAndDespawnsHalfASecondLater) {
    struct Case {
        FadeMode mode;
        float from, to;
    };
    for (Case c : {Case{FadeMode::FadeOut, 1.f, 0.f}, Case{FadeMode::FadeIn, 0.f, 1.f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto wipe = Wipe(c.mode, 1.f);
        auto screen = wipe->screenTransition;
        wipe->StartTransition();
        EXPECT_EQ(screen->cutoff(), c.from);
        EXPECT_TRUE(screen->transitioning());
        EXPECT_FALSE(wipe->IsDone());
        Step(8, kFrame);
        // Halfway with the library's default ease (OutQuad): three quarters of the way.
        EXPECT_FLOAT_EQ(screen->cutoff(), c.from + (c.to - c.from) * 0.75f);
        Step(7, kFrame);
        EXPECT_FALSE(wipe->IsDone());
        Step(1, kFrame);  // one second of game time
        EXPECT_EQ(screen->cutoff(), c.to);
        EXPECT_TRUE(wipe->IsDone());
        Step(7, kFrame);
        EXPECT_TRUE(screen->transitioning());
        EXPECT_TRUE(wipe);
        Step(1, kFrame);  // 0.5 s after the end
        EXPECT_FALSE(wipe);
        EXPECT_FALSE(screen);
    }
}

TEST_F(TransitionsTest, AWipeWithAnUnknownModeLogsAndReportsItselfDone) {
    auto wipe = Wipe(static_cast<FadeMode>(7), 1.f);
    wipe->StartTransition();
    EXPECT_TRUE(wipe->IsDone());
    EXPECT_EQ(log_->Count(engine::LogType::Error), 1u) << log_->Dump();
    Step(8, kFrame);
    EXPECT_FALSE(wipe);  // despawned half a second later as after any end
}

TEST_F(TransitionsTest, TheLoadingScreenFadesOutFromOneAtOnceWhenLoadingEndsEarly) {
    auto go = GameObject::Create("loading");
    auto group = go->AddComponent<engine::CanvasGroup>();
    auto loading = go->AddComponent<FadeImageLoadingScene>();
    loading->bgImage = group;
    loading->exitSceneFadeDuration = 1.f;
    loading->enterSceneFadeDuration = 0.5f;

    loading->StartLoading(nullptr);
    EXPECT_EQ(group->alpha(), 0.f);
    Step(4, kFrame);
    const float midway = group->alpha();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    loading->LoadingProgress(0.9f);
    EXPECT_EQ(group->alpha(), midway);  // progress shows nothing

    loading->EndLoading();
    EXPECT_EQ(group->alpha(), 1.f);
    Step(1, kFrame);
    EXPECT_LT(group->alpha(), 1.f);  // the killed fade-in no longer pulls it up
    float last = group->alpha();
    for (int i = 0; i < 6; ++i) {
        Step(1, kFrame);
        EXPECT_LT(group->alpha(), last);
        last = group->alpha();
    }
    EXPECT_TRUE(loading);
    Step(1, kFrame);  // 0.5 s: the fade-out completes and the screen despawns
    EXPECT_FALSE(loading);
}

// Frame by frame through a change from one scene to the next with the game's wipe templates
// and loading screen: covered, loading shown, next scene entered, uncovered, all gone.
TEST_F(TransitionsTest, ASceneChangeWipesInShowsTheLoadingScreenAndWipesOut) {
    const auto content =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(engine::content::Mount(content.string())) << log_->Dump();
    auto load = [](const char* name) {
        auto t = engine::Resources::Load<engine::ObjectTemplate>(name);
        return engine::AssetRef<engine::ObjectTemplate>(name, t);
    };
    const auto wipeIn = load("Transitions/WipeIn");
    const auto wipeOut = load("Transitions/WipeOut");
    const auto loadingScreen = load("Transitions/LoadingFade");
    ASSERT_TRUE(wipeIn && wipeOut && loadingScreen) << log_->Dump();
    auto data = [&](const char* scene, const char* type) {
        auto d = std::make_shared<Rook::SceneManagement::SceneData>();
        d->_sceneName = scene;
        d->_sceneType.typeName = type;
        d->_loadingSceneTemplate = loadingScreen;
        d->_exitTransitionTemplate = wipeIn;
        d->_enterTransitionTemplate = wipeOut;
        return engine::AssetRef<Rook::SceneManagement::SceneData>(scene, d);
    };
    Ref<Context> context;
    SceneManager::RegisterScene("One", [&](engine::Scene&) {
        GameObject::Create("First")->AddComponent<First>();
        auto go = GameObject::Create("Context");
        context = go->AddComponent<Context>();
        context->_startingScene.typeName = "Tests.Transitions.First";
        context->_sceneData = {data("One", "Tests.Transitions.First"),
                               data("Two", "Tests.Transitions.Second")};
    });
    Ref<Second> second;
    SceneManager::RegisterScene("Two", [&](engine::Scene&) {
        second = GameObject::Create("Second")->AddComponent<Second>();
    });
    SceneManager::SetLoadFrames(2);
    SceneManager::LoadScene("One");
    Step(16, kFrame);  // the first scene's own enter wipe runs out and despawns
    ASSERT_TRUE(context);
    context->SetIsInitialized(true);
    ASSERT_TRUE(GameObject::FindObjectsOfType<WipeSceneTransition>(true).empty());

    struct Frame {
        float exitCut = -1, enterCut = -1, alpha = -1;
    };
    std::vector<Frame> frames;
    auto sample = [&] {
        Frame f;
        for (const auto& w : GameObject::FindObjectsOfType<WipeSceneTransition>(true))
            (w->fadeMode == FadeMode::FadeIn ? f.exitCut : f.enterCut) =
                w->screenTransition->cutoff();
        for (const auto& l : GameObject::FindObjectsOfType<FadeImageLoadingScene>(true))
            f.alpha = l->bgImage->alpha();
        frames.push_back(f);
    };
    context->LoadSceneAsync<Second>();
    sample();
    for (int i = 0; i < 80; ++i) {
        Step(1, kFrame);
        sample();
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(context->CurrentSceneController(), second.get());

    auto firstFrom = [&](int from, auto pred) {
        return static_cast<int>(std::find_if(frames.begin() + from, frames.end(), pred) -
                                frames.begin());
    };
    const int covered = firstFrom(0, [](const Frame& f) { return f.exitCut == 1.f; });
    const int loadingShown = firstFrom(0, [](const Frame& f) { return f.alpha >= 0.f; });
    const int loadingFull = firstFrom(0, [](const Frame& f) { return f.alpha == 1.f; });
    const int exitGone = firstFrom(covered, [](const Frame& f) { return f.exitCut < 0.f; });
    const int enterSpawned = firstFrom(0, [](const Frame& f) { return f.enterCut >= 0.f; });
    const int enterStarted =
        firstFrom(enterSpawned, [](const Frame& f) { return f.enterCut < 1.f; });
    const int uncovered = firstFrom(0, [](const Frame& f) { return f.enterCut == 0.f; });
    const int enterGone = firstFrom(uncovered, [](const Frame& f) { return f.enterCut < 0.f; });
    const int last = static_cast<int>(frames.size()) - 1;
    ASSERT_LT(enterGone, last) << "the enter wipe never went away";

    // The exit wipe takes 0.4 s (6.4 frames) and covers the screen in the 7th frame; the change
    // sees it done at its next poll and spawns the loading screen, which fades in over 0.25 s.
    EXPECT_EQ(frames[0].exitCut, 0.f);
    EXPECT_EQ(covered, 7);
    EXPECT_EQ(loadingShown, covered + 1);
    EXPECT_EQ(frames[loadingShown].alpha, 0.f);
    EXPECT_EQ(loadingFull, loadingShown + 4);
    EXPECT_EQ(exitGone, covered + 8);  // despawned half a second after it was done
    // The next scene's wipe is spawned fully covering and starts with the loading screen's
    // fade-out; it uncovers in 0.4 s and goes half a second later, after the loading screen.
    EXPECT_GE(second->enteredFrame, 0);
    EXPECT_EQ(frames[enterSpawned].enterCut, 1.f);
    EXPECT_LT(frames[enterStarted].alpha, 1.f);
    EXPECT_EQ(uncovered, enterStarted + 6);
    for (int i = enterStarted; i <= uncovered; ++i)
        EXPECT_LT(frames[i].enterCut, frames[i - 1].enterCut) << i;
    EXPECT_EQ(enterGone, uncovered + 8);
    EXPECT_LT(frames[enterGone].alpha, 0.f);
    // Something covers the whole screen from the moment the exit wipe is closed until the enter
    // wipe opens.
    for (int i = covered; i < enterStarted; ++i) {
        const Frame& f = frames[i];
        EXPECT_TRUE(f.exitCut == 1.f || f.alpha == 1.f || f.enterCut == 1.f) << i;
    }
    EXPECT_TRUE(frames[last].exitCut < 0 && frames[last].enterCut < 0 && frames[last].alpha < 0);
    EXPECT_FALSE(log_->Contains(engine::LogType::Error, "")) << log_->Dump();
}

}  // namespace TransitionTests
