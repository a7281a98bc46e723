// The pieces a scene change drives: scene controllers, transitions, loading screens, the asset
// preloader and the short-term memory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/content/Content.h"
#include "engine/content/Sprite.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/messaging/Messenger.h"
#include "framework/scenes/AssetPreloader.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/LoadingSceneOperation.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/NullSceneController.h"
#include "framework/scenes/SceneTransitions.h"
#include "framework/scenes/ShortTermMemory.h"
#include "framework/ui/BaseScenePresenter.h"
#include "tests/framework/FrameworkTest.h"

using engine::GameObject;
using engine::LogType;
using engine::Ref;
using engine::SceneManager;
using namespace Rook::SceneManagement;

namespace ScenePiecesTests {

// Runs the parts of a scene change one at a time on a frame loop that Step moves by hand, and
// checks their state between steps. Small counting subclasses show which calls arrive: a
// controller passes work to its presenter, a transition calls its own end hook. The transition
// tests build a canvas and image before the transition, then measure fading and removal in frames
// of 1/60 s. The preloader tests queue requests first, then start the loading routine and step
// until it is done. The memory test needs no frames.
class Controller : public BaseSceneController {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
    void OnEnter() override { ++entered; }
    int entered = 0;
    TB_REFLECT(Controller, "Tests.Scenes", BaseSceneController) {}
};

class CountingPresenter : public Rook::UI::BaseScenePresenter {
  public:
    void Execute() override { ++executes; }
    void Exit() override { ++exits; }
    int executes = 0;
    int exits = 0;
};

class ScenePiecesTest : public trickbox::testing::FrameworkTest {};

// Follows one controller from before Initialize to after Exit. Execute reaches the presenter only
// between the two: the count is 0 before, 1 after the call in between, and still 1 after the call
// that follows Exit.
TEST_F(ScenePiecesTest, ControllerLifeAndExitClearsSceneListenersAndRoutines) {
    auto presenter = GameObject::CreateUI("Canvas")->AddComponent<CountingPresenter>();
    auto controller = GameObject::Create("Controller")->AddComponent<Controller>();
    controller->SetScenePresenter(presenter);
    auto contextObject = GameObject::Create("Context");
    auto context = contextObject->AddComponent<BaseContext>();

    controller->Execute();
    EXPECT_EQ(presenter->executes, 0);  // not initialised yet
    controller->Initialize(context.get());
    controller->Enter();
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_TRUE(controller->IsEnter());
    EXPECT_EQ(controller->entered, 1);
    EXPECT_EQ(presenter->SceneController(), controller.get());
    EXPECT_EQ(controller->Context(), context.get());
    controller->Execute();
    EXPECT_EQ(presenter->executes, 1);

    int permanent = 0, scene = 0, ticks = 0;
    // The last argument makes this listener permanent, so it outlives the controller's exit; the
    // one added below leaves it out and is dropped.
    Rook::EventSystem::Messenger::AddListener<>(
        "Ping", Rook::EventSystem::Callback<>([&] { ++permanent; }), true);
    Rook::EventSystem::Messenger::AddListener<>("Ping",
                                                Rook::EventSystem::Callback<>([&] { ++scene; }));
    // The counter goes in as a parameter because a coroutine copies its parameters into its frame.
    // A capture would live in the temporary lambda object, which is gone once this statement ends,
    // while the routine goes on running.
    engine::Timing::RunCoroutine([](int* n) -> engine::Routine {
        while (true) {
            ++*n;
            co_yield nullptr;
        }
    }(&ticks));
    Step();
    ASSERT_EQ(ticks, 2);

    controller->Exit(false);
    EXPECT_FALSE(controller->IsInitialized());
    EXPECT_FALSE(controller->IsEnter());
    EXPECT_EQ(presenter->exits, 1);
    controller->Execute();
    EXPECT_EQ(presenter->executes, 1);
    // A frame must pass here to give the routine its chance: if it were still alive, ticks would
    // become 3.
    Step();
    EXPECT_EQ(ticks, 2);
    Rook::EventSystem::Messenger::Broadcast("Ping");
    EXPECT_EQ(permanent, 1);
    EXPECT_EQ(scene, 0);
}

class OtherContext : public BaseContext {
    TB_REFLECT(OtherContext, "Tests.Scenes", BaseContext) {}
};
// Shares only the base class with CountingPresenter, so the typed controller can hold it but not
// return it.
class OtherPresenter : public Rook::UI::BaseScenePresenter {};
class TypedController : public BaseSceneControllerOf<OtherContext, CountingPresenter> {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
};

// The typed controller converts its context and its presenter; none stays none, another class
// is an invalid conversion.
TEST_F(ScenePiecesTest, TypedControllerConvertsContextAndPresenter) {
    auto controller = GameObject::Create("Controller")->AddComponent<TypedController>();
    EXPECT_EQ(controller->Context(), nullptr);
    EXPECT_EQ(controller->ScenePresenter(), nullptr);
    auto presenter = GameObject::CreateUI("Canvas")->AddComponent<CountingPresenter>();
    auto context = GameObject::Create("Context")->AddComponent<OtherContext>();
    controller->SetScenePresenter(presenter);
    controller->Initialize(context.get());
    CountingPresenter* typedPresenter = controller->ScenePresenter();
    OtherContext* typedContext = controller->Context();
    EXPECT_EQ(typedPresenter, presenter.get());
    EXPECT_EQ(typedContext, context.get());
    // Setting a presenter of the wrong class is accepted; the class is checked when it is read, so
    // the getter is what throws. The plain context below behaves the same way.
    controller->SetScenePresenter(GameObject::CreateUI("Other")->AddComponent<OtherPresenter>());
    EXPECT_THROW((void)controller->ScenePresenter(), std::bad_cast);
    auto plain = GameObject::Create("Plain")->AddComponent<BaseContext>();
    controller->Initialize(plain.get());
    EXPECT_THROW((void)controller->Context(), std::bad_cast);
}

// Calls the whole life cycle on a controller that belongs to no object. A null context is
// accepted, and the asset task is complete on return, so awaiting it holds nothing up.
TEST_F(ScenePiecesTest, NullControllerIsNeverReadyAndDoesNothing) {
    NullSceneController none;
    none.Initialize(nullptr);
    none.InitializeUI();
    auto requests = none.RequestAssets();
    EXPECT_TRUE(requests.IsCompleted());
    none.Enter();
    none.Execute();
    none.Focus();
    none.Unfocus();
    none.Exit(true);
    EXPECT_FALSE(none.IsInitialized());
    EXPECT_FALSE(none.IsEnter());
    EXPECT_TRUE(none.Numbers().empty());
}

// The reported progress is the load's own progress plus 0.1: 0 reads as 0.1, and a load held at
// 0.9 reads as 1. A full bar therefore does not mean the scene is active; IsDone tells that.
TEST_F(ScenePiecesTest, LoadingOperationReadsTheLoadPlusATenth) {
    SceneManager::RegisterScene("Far", [](engine::Scene&) {});
    SceneManager::SetLoadFrames(4);
    LoadingSceneOperation operation(SceneManager::LoadSceneAsync("Far"));
    // Activation has to be off before the first step, or the load would run through and the held
    // state could not be seen.
    operation.Operation()->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(operation.Progress(), 0.1f);
    Step(10);
    EXPECT_FLOAT_EQ(operation.Progress(), 1.f);  // held back at 0.9
    EXPECT_FALSE(operation.IsDone());
    operation.Operation()->SetAllowSceneActivation(true);
    Step(2);
    EXPECT_TRUE(operation.IsDone());
    // The null operation wraps an empty load: never done, progress 0.1; one object for all.
    EXPECT_FLOAT_EQ(LoadingSceneOperation::NullOperation().Progress(), 0.1f);
    EXPECT_FALSE(LoadingSceneOperation::NullOperation().IsDone());
    EXPECT_EQ(&LoadingSceneOperation::NullOperation(), &LoadingSceneOperation::NullOperation());
    EXPECT_FALSE(LoadingSceneOperation().IsDone());
}

class TransitionTest : public trickbox::testing::FrameworkTest {
  protected:
    // Builds the canvas and its child image first and adds the transition last, because
    // FadeTransition looks for its image at creation and would find none in the other order. A
    // further call points image at the new cover.
    template <typename T>
    Ref<T> Make() {
        auto go = GameObject::CreateUI("Transition");
        go->AddComponent<engine::Canvas>();
        auto child = GameObject::CreateUI("Cover", &go->transform());
        image = child->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }
    Ref<engine::Image> image;
};

class CountingTransition : public BaseSceneTransition {
  public:
    void EndTransition() override { ++ends; }
    int ends = 0;
};

// SetIsDone runs the end hook on the change from false to true, not on the value itself. Setting
// true twice gives one end; false re-arms it, and the next true gives the second.
TEST_F(TransitionTest, SettingDoneTwiceEndsOnce) {
    auto t = Make<CountingTransition>();
    t->StartTransition();
    EXPECT_FALSE(t->IsDone());
    t->SetIsDone(true);
    t->SetIsDone(true);
    EXPECT_EQ(t->ends, 1);
    t->SetIsDone(false);
    t->SetIsDone(true);
    EXPECT_EQ(t->ends, 2);
}

TEST_F(TransitionTest, FadeRunsItsAlphaAndReportsProgressThenDespawnsHalfASecondLater) {
    struct Case {
        FadeTransition::FadeMode mode;
        float startAlpha;
        float endAlpha;
    };
    for (const Case c : {Case{FadeTransition::FadeMode::FadeIn, 0.f, 1.f},
                         Case{FadeTransition::FadeMode::FadeOut, 1.f, 0.f}}) {
        auto fade = Make<FadeTransition>();
        EXPECT_EQ(fade->_image, image);  // found below its object when created
        // Alpha 0.5 is neither start value, so the check after StartTransition proves that the
        // start alpha was written; red at 0.2 proves that the fade leaves it alone.
        image->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
        fade->_duration = 1.f;
        fade->_fadeMode = c.mode;
        fade->StartTransition();
        EXPECT_FLOAT_EQ(image->color().a, c.startAlpha);
        EXPECT_FLOAT_EQ(image->color().r, 0.2f);
        Step(30, 1.f / 60.f);
        EXPECT_GT(fade->Progress, 0.f);
        EXPECT_LT(fade->Progress, 1.f);
        // Progress equals the distance the alpha has moved. Halfway through FadeOut the alpha is
        // near 0.5, so |0.5 - 1| gives 0.5; the absolute value lets one line serve both
        // directions.
        EXPECT_NEAR(fade->Progress, std::fabs(image->color().a - c.startAlpha), 1e-5f);
        EXPECT_FALSE(fade->IsDone());
        // Makes 61 frames in total, about 1.02 s; the extra frame keeps rounding from leaving the
        // fade just short of its end.
        Step(31, 1.f / 60.f);
        EXPECT_TRUE(fade->IsDone());
        EXPECT_FLOAT_EQ(fade->Progress, 1.f);
        EXPECT_FLOAT_EQ(image->color().a, c.endAlpha);
        Step(25, 1.f / 60.f);  // 0.42 s after done
        EXPECT_TRUE(fade);
        Step(10, 1.f / 60.f);
        EXPECT_FALSE(fade);
    }
}

TEST_F(TransitionTest, NullTransitionIsDoneAndGoneBeforeStartReturns) {
    auto t = Make<NullSceneTransition>();
    t->StartTransition();
    EXPECT_TRUE(t->IsDone());
    Step();
    EXPECT_FALSE(t);
}

TEST_F(TransitionTest, NullLoadingScreenDespawnsOneSecondAfterEnding) {
    auto screen = GameObject::Create("Loading")->AddComponent<NullLoadingScene>();
    screen->LoadingProgress(0.3f);
    screen->EndLoading();
    // Brackets the one-second delay: after 55 frames, about 0.92 s, the object is still there;
    // after 65, about 1.08 s, it is gone.
    Step(55, 1.f / 60.f);
    EXPECT_TRUE(screen);
    Step(10, 1.f / 60.f);
    EXPECT_FALSE(screen);
}

// The preloader over the engine's test catalogue.
class PreloaderTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Built from this source file's path: up from tests/framework to tests, then into content.
        const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
        ASSERT_TRUE(engine::content::Mount(dir.string())) << log_->Dump();
        preloader = std::make_shared<AssetPreloader>();
    }
    std::shared_ptr<AssetPreloader> preloader;
};

TEST_F(PreloaderTest, LoadsOneAfterAnotherCountingFailuresAndEndsDone) {
    engine::Addressables::SetLoadFrames(2);
    preloader->Request<engine::Sprite>("pixel", "Pixel");
    // The id makes a duplicate, not the path: this request is dropped and pixel keeps its first
    // path, so three requests remain of four calls.
    preloader->Request<engine::Sprite>("pixel", "Square");
    EXPECT_TRUE(
        log_->Contains(LogType::Warning, "Duplicate resource request id pixel with path Square"));
    preloader->Request<engine::Sprite>("gone", "NoSuchAddress");
    preloader->Request<engine::Sprite>("square", "Square");
    ASSERT_EQ(preloader->Requests().size(), 3u);

    engine::Timing::RunCoroutine(preloader->LoadingProcessSynchronous_());
    std::vector<float> seen;
    // The limit of 40 frames turns a stuck preloader into a failed assertion instead of an endless
    // loop.
    for (int frame = 0; frame < 40 && !preloader->IsDone(); ++frame) {
        // A queued id answers false until its own load has finished.
        if (preloader->Progress() < 1.f) {
            EXPECT_FALSE(preloader->HasRequest<engine::Sprite>("square"));
        }
        if (seen.empty() || seen.back() != preloader->Progress())
            seen.push_back(preloader->Progress());
        Step();
    }
    ASSERT_TRUE(preloader->IsDone());
    // Three requests give steps of one third. The failed one counts as well; otherwise progress
    // would stop at 2/3.
    EXPECT_EQ(seen, (std::vector<float>{0.f, 1.f / 3.f, 2.f / 3.f, 1.f}));
    EXPECT_FLOAT_EQ(preloader->Progress(), 1.f);
    // HasAnyRequest speaks of requests still queued, HasRequest of an id whose asset is loaded.
    EXPECT_FALSE(preloader->HasAnyRequest());
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "Asset preloading failed. Please ensure resource path is correct "
                               "<b>--- Asset preloading request ---</b>\n<b>Asset Id:</b> gone\n"
                               "<b>Asset Type:</b> Sprite\n<b>Asset Path:</b> NoSuchAddress\n"))
        << log_->Dump();
    EXPECT_TRUE(preloader->HasRequest<engine::Sprite>("pixel"));
    EXPECT_TRUE(preloader->GetAsset<engine::Sprite>("square"));
    EXPECT_FALSE(preloader->HasRequest<engine::Sprite>("gone"));
    EXPECT_FALSE(preloader->HasRequest<engine::Sprite>(""));

    // Asked under another class: the missing-class error.
    EXPECT_EQ(preloader->GetAsset<engine::ObjectTemplate>("square"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "There is no preloaded asset of type "));
    EXPECT_EQ(preloader->GetAsset<engine::Sprite>("other"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "There is no preloaded asset with id other"));

    // The ids stay taken until Clear.
    preloader->Request<engine::Sprite>("square", "Square");
    EXPECT_FALSE(preloader->HasAnyRequest());
    preloader->Clear();
    EXPECT_FALSE(preloader->HasRequest<engine::Sprite>("square"));
    preloader->Request<engine::Sprite>("square", "Square");
    EXPECT_TRUE(preloader->HasAnyRequest());
}

// An asset filed by hand under a requested id wins over the load that arrives later. The collision
// logs a warning that names the id, and the request after it still runs.
TEST_F(PreloaderTest, ACollisionWithAnAddedAssetKeepsTheEarlierOneAndStillEndsDone) {
    preloader->Request<engine::Sprite>("square", "Square");
    preloader->Request<engine::Sprite>("pixel", "Pixel");
    auto added = std::make_shared<engine::Sprite>();
    preloader->AddAsset<engine::Sprite>("square", added);
    engine::Timing::RunCoroutine(preloader->LoadingProcessSynchronous_());
    Step(20);
    EXPECT_TRUE(preloader->IsDone());
    EXPECT_EQ(preloader->GetAsset<engine::Sprite>("square"), added);
    EXPECT_TRUE(preloader->HasRequest<engine::Sprite>("pixel"));
    EXPECT_TRUE(log_->Contains(LogType::Warning, "square"));
}

struct Visit : ISceneMemory {
    int count = 0;
};
struct Other : ISceneMemory {};

// Memory holds one entry per class, so the second Visit replaces the first. Forgetting something
// absent returns false rather than failing.
TEST(ShortTermMemoryTest, FilesByExactClass) {
    ShortTermMemory memory;
    EXPECT_FALSE(memory.Forget<Visit>());
    EXPECT_FALSE(memory.CheckAndForget<Visit>());
    auto first = std::make_shared<Visit>();
    auto second = std::make_shared<Visit>();
    memory.Remember(first);
    memory.Remember(second);
    EXPECT_EQ(memory.RetrieveMemory<Visit>(), second);
    EXPECT_FALSE(memory.HasMemory<Other>());
    std::shared_ptr<Other> none;
    EXPECT_FALSE(memory.RetrieveMemory(none));
    EXPECT_EQ(none, nullptr);
    // Answers and removes in one call, so the entry is gone at the next check.
    EXPECT_TRUE(memory.CheckAndForget<Visit>());
    EXPECT_FALSE(memory.HasMemory<Visit>());
}

}  // namespace ScenePiecesTests
