// The application context and the scene change, frame by frame: the loading-screen values, the
// transitions, the new controller's set-up, reloads, refused requests, the first-scene entry,
// duplicate contexts, focus before initialisation and the context's reset.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/messaging/Messenger.h"
#include "framework/pooling/IPoolService.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "framework/services/ServiceLocator.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/support/CopyingPools.h"

using engine::GameObject;
using engine::LogType;
using engine::Ref;
using engine::SceneManager;
using namespace Rook::SceneManagement;
using trickbox::testing::CopyingPools;

namespace SceneChangeTests {

// Scripted scenes, transitions and a loading screen append "frame:what" entries and progress
// values to one shared record, and the tests compare that record with the expected course of a
// scene change. The fixture registers builders for scenes A and B; they run when the scene loads
// and read the fixture's fields at that moment, so a test sets those fields before the load that
// uses them. Boot brings up A with its context, and LoadSceneAsync on that context then starts the
// change. Step advances the frames in which the rest of the change happens. The log and the pool
// counters show the effects that leave no entry in the record.
struct Record {
    std::vector<std::string> events;  // "frame:what"
    std::vector<float> progress;
    void Note(const std::string& what) {
        events.push_back(std::to_string(engine::Time::frameCount()) + ":" + what);
    }
};
// Points at the running fixture's record between SetUp and TearDown. It is null outside that span,
// so the scripted classes check it before writing.
inline Record* g_record = nullptr;
inline void Note(const std::string& what) {
    if (g_record != nullptr)
        g_record->Note(what);
}

class SceneA : public BaseSceneController {
  public:
    engine::Task<void> RequestAssets() override { co_return; }
    void OnEnter() override { Note("enter A"); }
    void Exit(bool reload) override {
        Note(reload ? "exit A reload" : "exit A");
        BaseSceneController::Exit(reload);
    }
    void Focus() override { Note("focus A"); }
    void Execute() override {
        ++executed;
        BaseSceneController::Execute();
    }
    // Counts the frames that reached this controller, which lets the reset test show that frames
    // stop arriving.
    int executed = 0;
    TB_REFLECT(SceneA, "Tests.Scenes", BaseSceneController) {}
};

class SceneB : public BaseSceneController {
  public:
    // Without the flag the coroutine ends having asked for nothing, and the loading screen fills
    // by time. With it there is one request, and the fill follows the loaded share instead.
    engine::Task<void> RequestAssets() override {
        if (requestAssets)
            RequestAsset<engine::Asset>("one", "One");
        co_return;
    }
    void Initialize(BaseContext* context) override {
        Note("init B");
        BaseSceneController::Initialize(context);
    }
    void OnEnter() override {
        Note("enter B");
        // Runs inside the enter step, while the change that brought B in is still under way; this
        // is how a test provokes a request from within a change.
        if (changeOnEnter)
            Context()->LoadSceneAsync<SceneA>();
    }
    void Execute() override {
        Note("execute B");
        BaseSceneController::Execute();
    }
    bool requestAssets = false;
    bool changeOnEnter = false;
    TB_REFLECT(SceneB, "Tests.Scenes", BaseSceneController) {}
};

class Loading : public BaseLoadingScene {
  public:
    void StartLoading(BaseContext*) override { Note("loading start"); }
    void LoadingProgress(float p) override {
        if (g_record != nullptr)
            g_record->progress.push_back(p);
    }
    void EndLoading() override { Note("loading end"); }
    TB_REFLECT(Loading, "Tests.Scenes", BaseLoadingScene) {}
};

// Done after `frames` frames (0: inside its start).
class Timed : public BaseSceneTransition {
  public:
    void StartTransition() override {
        BaseSceneTransition::StartTransition();
        Note("transition start");
        // Restarting the countdown here gives each start its full length. With frames = 2 the
        // first Update leaves 1 and the second leaves 0, which marks it done.
        left = frames;
        if (left == 0)
            SetIsDone(true);
    }
    void Update() override {
        // IsDone is tested first, so the countdown stops once the transition has finished,
        // including when it finished inside its start.
        if (!IsDone() && --left <= 0)
            SetIsDone(true);
    }
    int frames = 0;
    int left = 0;
    TB_REFLECT(Timed, "Tests.Scenes", BaseSceneTransition) {}
};

class Context : public BaseContext {
  public:
    using BaseContext::OnApplicationFocus;
    void OnFocus(bool has) override { Note(has ? "context focus" : "context unfocus"); }
    void StartChangeScene() override { Note("change"); }
    void OnLoadSceneComplete() override { Note("loaded"); }
    TB_REFLECT(Context, "Tests.Scenes", BaseContext) {}
};

class SceneChangeTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_record = &record;
        // The fixture keeps its own pointer to the service it registers, so tests can read the
        // spawn and reset counts directly.
        pools = std::make_shared<CopyingPools>();
        Rook::Services::ServiceLocator::Register<Rook::Pools::IPoolService>(pools);
        loadingTemplate = Template<Loading>("Loading");
        exitTemplate = Template<Timed>("Exit");
        // The builder captures the fixture and not its present values, so startingScene and dataA
        // may still be changed after SetUp. It runs again on every load of A, including a reload,
        // when the context from the first load is still alive.
        SceneManager::RegisterScene("A", [this](engine::Scene&) {
            GameObject::Create("ControllerA")->AddComponent<SceneA>();
            if (context)
                return;  // a second context here would be a duplicate: see its own test
            auto go = GameObject::Create("Context");
            context = go->AddComponent<Context>();
            context->_startingScene.typeName = startingScene;
            context->_sceneData = {dataA ? dataA : Data("A", "Tests.Scenes.SceneA"),
                                   Data("B", "Tests.Scenes.SceneB")};
        });
        SceneManager::RegisterScene("B", [this](engine::Scene&) {
            controllerB = GameObject::Create("ControllerB")->AddComponent<SceneB>();
            // The flags are set once AddComponent has returned, so anything running inside that
            // call still sees them as false. The asset request and the enter step come later and
            // see the test's values.
            controllerB->requestAssets = bRequests;
            controllerB->changeOnEnter = bChangesOnEnter;
        });
    }
    void TearDown() override {
        // Cleared before the base tear-down, so a callback fired while the framework is taken down
        // finds null and records nothing.
        g_record = nullptr;
        FrameworkTest::TearDown();
    }
    template <typename T>
    engine::AssetRef<engine::ObjectTemplate> Template(const std::string& name) {
        // Created detached, so the object serves as the source of a template without being a live
        // object of a scene.
        auto root = GameObject::CreateDetached(name);
        root->AddComponent<T>();
        return {name, std::make_shared<engine::ObjectTemplate>(root)};
    }
    engine::AssetRef<SceneData> Data(const std::string& scene, const std::string& type) {
        auto data = std::make_shared<SceneData>();
        data->_sceneName = scene;
        data->_sceneType.typeName = type;
        data->_loadingSceneTemplate = loadingTemplate;
        data->_exitTransitionTemplate = exitTemplate;
        // The exit and enter transitions share one template. Both therefore record "transition
        // start", and that text alone does not tell which of the two began.
        data->_enterTransitionTemplate = exitTemplate;
        return {scene, data};
    }
    // Loads scene A at once and lets its entry run; the context then counts as initialised.
    void Boot() {
        SceneManager::LoadScene("A");
        Step();
        // Entering the first scene does not set this flag, so it is set by hand. It comes after
        // the Step, so that frame does not reach the controller's Execute, and a test that steps
        // once more finds executed at 1.
        context->SetIsInitialized(true);
        // Drops the entry's own events so that a test sees just what follows. The progress list is
        // not cleared: the first entry shows no loading screen, so index 0 is the first report of
        // the change under test.
        record.events.clear();
    }
    // The same frame number that Note puts before an event, for building expected entries.
    int Frame() const { return static_cast<int>(engine::Time::frameCount()); }

    Record record;
    std::shared_ptr<CopyingPools> pools;
    Ref<Context> context;
    // Set by scene B's builder, so an empty reference after a request shows that B was never
    // loaded.
    Ref<SceneB> controllerB;
    bool bRequests = false;
    bool bChangesOnEnter = false;
    std::string startingScene = "Tests.Scenes.SceneA";
    engine::AssetRef<engine::ObjectTemplate> loadingTemplate;
    engine::AssetRef<engine::ObjectTemplate> exitTemplate;
    engine::AssetRef<SceneData> dataA;  // scene A's data when read from content
};

TEST_F(SceneChangeTest, FirstSceneEntryInitialisesEntersAndStartsTheEnterTransition) {
    // No Step follows: the whole entry runs inside the load call, which is why all three events
    // carry frame 0.
    SceneManager::LoadScene("A");
    EXPECT_EQ(record.events,
              (std::vector<std::string>{"0:enter A", "0:transition start", "0:loaded"}))
        << ::testing::PrintToString(record.events);
    EXPECT_FALSE(context->IsInitialized());
}

// Scene A's data read from content names its exit transition's template, which is malformed:
// the template is read when the change first needs it, the fault is reported then, and the
// change goes on without the transition.
TEST_F(SceneChangeTest, AMalformedTransitionTemplateIsReportedWhenFirstNeededAndTheChangeGoesOn) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path root =
        fs::temp_directory_path() / ("trickbox-scene-data-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before Mount reads them.
    std::ofstream(root / "catalog.json") << R"({"assets": [
        {"address": "DataA", "type": "data", "file": "a.data.json"},
        {"address": "Loading", "type": "template", "file": "loading.json"},
        {"address": "Enter", "type": "template", "file": "enter.json"},
        {"address": "TornExit", "type": "template", "file": "torn_exit.json"}]})";
    std::ofstream(root / "a.data.json") << R"({"type": "Rook.SceneManagement.SceneData", "fields": {
        "_sceneName": "A", "_sceneType": {"typeName": "Tests.Scenes.SceneA"},
        "_loadingSceneTemplate": "Loading", "_enterTransitionTemplate": "Enter",
        "_exitTransitionTemplate": "TornExit"}})";
    std::ofstream(root / "loading.json")
        << R"({"root": {"name": "Loading", "components": [{"type": "Tests.Scenes.Loading"}]}})";
    std::ofstream(root / "enter.json")
        << R"({"root": {"name": "Enter", "components": [{"type": "Tests.Scenes.Timed"}]}})";
    // The text breaks off in the middle of a key, so it cannot be parsed as JSON.
    std::ofstream(root / "torn_exit.json") << R"({"root": {"name": "Exit", "compo)";
    engine::content::Reset();
    ASSERT_TRUE(engine::content::Mount(root.string())) << log_->Dump();
    // The cast gives null if the address yields another type, and the assertion below then stops
    // the test before the builder can fall back to the default data for A.
    dataA = {"DataA", std::dynamic_pointer_cast<SceneData>(
                          engine::content::AssetDatabase::LoadAddress("DataA"))};
    ASSERT_TRUE(dataA);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();  // nothing read yet

    SceneManager::SetLoadFrames(1);
    Boot();
    // Still no error after A was entered with its enter transition: entry does not touch the exit
    // template.
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
    context->LoadSceneAsync<SceneB>();
    Step(120);
    // Three reports are expected for the one fault: the field that refers to the template, the
    // file that cannot be read, and the change that has to do without it.
    EXPECT_TRUE(log_->Contains(LogType::Error, "a.data.json: $.fields._exitTransitionTemplate"))
        << log_->Dump();
    EXPECT_TRUE(log_->Contains(LogType::Error, "torn_exit.json")) << log_->Dump();
    EXPECT_TRUE(log_->Contains(LogType::Error, "Missing exit transition template in the scene A"))
        << log_->Dump();
    // Matches the text after the frame number, colon included, so the test does not depend on the
    // exact frame.
    auto has = [&](const std::string& what) {
        return std::any_of(record.events.begin(), record.events.end(),
                           [&](const auto& e) { return e.ends_with(":" + what); });
    };
    EXPECT_TRUE(has("loading start") && has("enter B") && has("loading end"))
        << ::testing::PrintToString(record.events);
    EXPECT_EQ(context->CurrentSceneController(), controllerB.get());

    dataA = {};
    engine::content::Reset();
    fs::remove_all(root);
}

// Index of the first fill value (the first value above 0.5 after the 0.5 report).
std::size_t FillStart(const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The comparison is strict, so reports of exactly 0.5 are passed over: {0.5, 0.517} gives
        // 1. Without a fill value the result is the list's size.
        if (values[i] > 0.5f)
            return i;
    }
    return values.size();
}

class FillTest : public SceneChangeTest, public ::testing::WithParamInterface<float> {};

TEST_P(FillTest, ALoadAtNinetyPercentAtOnceGivesOneHalfThenFillsInOneSecond) {
    struct Case {
        float fps;
    };
    {
        const Case c{GetParam()};
        SceneManager::SetLoadFrames(1);
        Boot();
        // Taken before the request; no frame passes inside the call, so all four entries expected
        // below carry this number.
        const int request = Frame();
        context->LoadSceneAsync<SceneB>();
        // The exit transition is done inside its start: the loading screen spawns at once.
        EXPECT_EQ(
            record.events,
            (std::vector<std::string>{
                std::to_string(request) + ":exit A", std::to_string(request) + ":transition start",
                std::to_string(request) + ":change", std::to_string(request) + ":loading start"}));
        // Two simulated seconds, such as 60 steps of 1/30 s, leave one second for the fill and one
        // for the load, the entry and the closing steps.
        Step(static_cast<int>(c.fps) * 2, 1.f / c.fps);
        const auto start = FillStart(record.progress);
        // Index 1 means that exactly one report, the 0.5, came before the fill.
        ASSERT_EQ(start, 1u) << ::testing::PrintToString(record.progress);
        EXPECT_FLOAT_EQ(record.progress[0], 0.5f);
        const std::size_t fill = record.progress.size() - start;
        // A fill of one second takes about as many reports as there are frames in a second; the
        // margin of one allows for rounding in the summed frame times.
        EXPECT_NEAR(static_cast<float>(fill), c.fps, 1.f) << c.fps;
        // The first fill step is half the bar times the frame's length: 0.5 + 0.5 / 30 = 0.5167 at
        // 30 frames per second, and 0.5083 at 60.
        EXPECT_NEAR(record.progress[start], 0.5f + 0.5f / c.fps, 1e-4f);
        EXPECT_FLOAT_EQ(record.progress.back(), 1.f);
        EXPECT_TRUE(std::is_sorted(record.progress.begin(), record.progress.end()));
        // Entered, the enter transition started and the loading screen ended after the fill.
        auto has = [&](const std::string& what) {
            return std::any_of(record.events.begin(), record.events.end(),
                               [&](const auto& e) { return e.ends_with(":" + what); });
        };
        EXPECT_TRUE(has("enter B") && has("loading end") && has("execute B"));
        EXPECT_EQ(context->CurrentSceneController(), controllerB.get());
    }
}
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, FillTest, ::testing::Values(30.f, 60.f));

TEST_F(SceneChangeTest, AnUnprogressedLoadReportsFivePercentFirst) {
    // The load holds at 0 for two frames, then rises over ten.
    SceneManager::SetLoadHoldFrames(2);
    SceneManager::SetLoadFrames(10);
    Boot();
    context->LoadSceneAsync<SceneB>();
    Step(4);
    ASSERT_GE(record.progress.size(), 4u) << ::testing::PrintToString(record.progress);
    EXPECT_EQ(record.progress[0], 0.05f);
    EXPECT_EQ(record.progress[1], 0.05f);
    // The load's first step of ten is 0.9 / 10 = 0.09, and the report is (load + 0.1) x 0.5 =
    // 0.095. The same formula gives the 0.05 above for a load at 0 and 0.5 for a load at 0.9.
    EXPECT_FLOAT_EQ(record.progress[2], (0.09f + 0.1f) * 0.5f);
    EXPECT_LT(record.progress[2], record.progress[3]);
}

TEST_F(SceneChangeTest, WithPreloaderRequestsTheFillFollowsTheLoadedShare) {
    bRequests = true;
    SceneManager::SetLoadFrames(1);
    Boot();
    context->LoadSceneAsync<SceneB>();
    Step(30);
    // 0.5 from the load, then 0.5 + 0.5 x loaded/requested (one request, which fails here).
    ASSERT_FALSE(record.progress.empty());
    EXPECT_FLOAT_EQ(record.progress.front(), 0.5f);
    EXPECT_TRUE(std::find(record.progress.begin(), record.progress.end(), 1.f) !=
                record.progress.end())
        << ::testing::PrintToString(record.progress);
    // No value lies between the two, so the one-second fill plays no part here. The single failed
    // request still counts towards the share, 0.5 + 0.5 x 1/1 = 1, and does not hold up the
    // loading screen.
    EXPECT_TRUE(std::all_of(record.progress.begin(), record.progress.end(),
                            [](float p) { return p == 0.5f || p == 1.f; }));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Asset preloading failed"));
}

TEST_F(SceneChangeTest, ASecondRequestDuringTheChangeIsIgnoredAndReloadIsTold) {
    SceneManager::SetLoadFrames(4);
    Boot();
    context->LoadSceneAsync<SceneA>();  // the current scene: reload
    // The exit runs within the request itself, and the reload flag is set because the class asked
    // for is the current one.
    EXPECT_EQ(record.events.front(), std::to_string(Frame()) + ":exit A reload");
    // These 40 frames must end before the change does; a request made after its end would be
    // accepted and B would load.
    for (int i = 0; i < 40; ++i) {
        context->LoadSceneAsync<SceneB>();  // refused until the change has ended
        Step();
    }
    EXPECT_FALSE(controllerB);
    EXPECT_TRUE(log_->Contains(LogType::Warning,
                               "Scene change to SceneB refused: a scene change is running"))
        << log_->Dump();
    // One loading screen in total: the refused requests spawned none of their own.
    EXPECT_EQ(std::count_if(record.events.begin(), record.events.end(),
                            [](const auto& e) { return e.ends_with(":loading start"); }),
              1);
    Step(60);
    context->LoadSceneAsync<SceneB>();  // after the change: accepted
    Step(120);
    EXPECT_TRUE(controllerB);
}

// A request from the new scene's enter step comes while the change still runs: refused, and
// the warning names the scene asked for.
TEST_F(SceneChangeTest, ARequestFromTheEnterStepIsRefusedWithAWarning) {
    SceneManager::SetLoadFrames(1);
    bChangesOnEnter = true;
    Boot();
    context->LoadSceneAsync<SceneB>();
    Step(120);
    ASSERT_TRUE(controllerB);
    // The refusal concerns the new request alone; B has still been entered.
    EXPECT_TRUE(controllerB->IsEnter());
    EXPECT_TRUE(log_->Contains(LogType::Warning,
                               "Scene change to SceneA refused: a scene change is running"))
        << log_->Dump();
    EXPECT_EQ(
        std::count(record.events.begin(), record.events.end(), std::to_string(Frame()) + ":exit A"),
        0);
}

// With the starting class missing from the table no scene is entered: a later request is
// refused with an error instead of reading scene data that is not there.
TEST_F(SceneChangeTest, ARequestBeforeAnySceneWasEnteredIsRefused) {
    SceneManager::SetLoadFrames(1);
    // Must be set before the load, since the builder copies it into the context.
    startingScene = "Tests.Scenes.NotAScene";
    SceneManager::LoadScene("A");
    Step();
    ASSERT_TRUE(context);
    context->SetIsInitialized(true);
    context->LoadSceneAsync<SceneB>();
    Step(120);
    EXPECT_FALSE(controllerB);
    EXPECT_TRUE(
        log_->Contains(LogType::Error, "Scene change to SceneB refused: no scene has been entered"))
        << log_->Dump();
    // The refusal comes before anything is taken from the pools, so neither a transition nor a
    // loading screen was spawned.
    EXPECT_EQ(pools->spawns, 0);
}

TEST_F(SceneChangeTest, ScenePathsAndControllersByClass) {
    Boot();
    EXPECT_EQ(context->GetScenePath<SceneB>(), "B");
    EXPECT_EQ(context->GetSceneController<SceneA>(),
              dynamic_cast<ISceneController*>(
                  GameObject::Find("ControllerA")->GetComponent<SceneA>().get()));
    // The active scene's controller, whatever class was asked for.
    EXPECT_EQ(context->GetSceneController<SceneB>(), context->GetSceneController<SceneA>());
    // Loading is a class without scene data, so the lookups give an empty path and a null
    // controller, and the log names the class.
    EXPECT_EQ(context->GetScenePath<Loading>(), "");
    EXPECT_EQ(context->GetSceneController<Loading>(), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Scene type not found Loading"));
}

TEST_F(SceneChangeTest, ADuplicateContextDestroysItsOwnObjectAndActsOnNothing) {
    SceneManager::SetLoadFrames(1);
    Boot();
    auto second = GameObject::Create("Second")->AddComponent<Context>();
    // Marked initialised so that the silence below comes from its being a duplicate; an
    // uninitialised context would ignore focus anyway.
    second->SetIsInitialized(true);
    second->OnApplicationFocus(true);
    second->LoadSceneAsync<SceneB>();
    EXPECT_TRUE(record.events.empty()) << ::testing::PrintToString(record.events);
    // The duplicate's reference turns empty once this frame has run, while the shared instance
    // remains the first context.
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(BaseContext::Instance(), context.get());
    context->LoadSceneAsync<SceneB>();  // the first keeps running
    Step(120);
    EXPECT_TRUE(controllerB);
}

TEST_F(SceneChangeTest, FocusBeforeInitialisationReachesNothing) {
    // Boot is not used because it would already mark the context as initialised.
    SceneManager::LoadScene("A");
    Step();
    record.events.clear();
    context->OnApplicationFocus(false);
    EXPECT_TRUE(record.events.empty());
    context->SetIsInitialized(true);
    context->OnApplicationFocus(true);
    // One event from the context's own focus hook and one from scene A's controller.
    EXPECT_EQ(record.events.size(), 2u);
}

// Never finishes by itself, so a routine running it can end only by being stopped from outside.
engine::Routine Forever() {
    while (true)
        co_yield nullptr;
}

TEST_F(SceneChangeTest, ResetStopsGlobalRoutinesResetsPoolsAndClearsTheMessengerAtTheFrameEnd) {
    using Rook::EventSystem::Callback;
    using Rook::EventSystem::Messenger;
    Boot();
    auto* a = dynamic_cast<SceneA*>(context->CurrentSceneController());
    ASSERT_NE(a, nullptr);
    // The raw pointer cannot tell whether its object still exists; this reference turns empty when
    // the controller is destroyed.
    Ref<SceneA> aRef(a);
    Step();
    ASSERT_EQ(a->executed, 1);
    auto routine = engine::Timing::RunCoroutine(Forever());
    int heard = 0;
    Messenger::AddListener("scene", Callback<>([&heard] { ++heard; }));
    Messenger::AddListener("kept", Callback<>([&heard] { ++heard; }), true);

    context->Reset();
    context->Reset();  // a second reset replaces the pending clean-up
    EXPECT_FALSE(routine.IsValid());
    // Each call resets the pools at once, unlike the messenger, whose clearing waits for the end
    // of the frame.
    EXPECT_EQ(pools->resets, 2);
    EXPECT_FALSE(context->IsInitialized());
    // The messenger keeps its listeners until the end of the frame, then loses both tables.
    Messenger::Broadcast("scene");
    Messenger::Broadcast("kept");
    EXPECT_EQ(heard, 2);
    Step();
    Messenger::Broadcast("scene");
    Messenger::Broadcast("kept");
    // Still 2: both broadcasts found no listener, not even the one added with the extra true
    // argument.
    EXPECT_EQ(heard, 2);
    // Frames no longer reach the scene, which stays as it was.
    EXPECT_EQ(a->executed, 1);
    EXPECT_EQ(context->CurrentSceneController(), a);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();

    // A scene-loaded event outside a change enters the starting scene again.
    record.events.clear();
    SceneManager::LoadScene("A");
    const auto f = std::to_string(Frame());
    EXPECT_EQ(record.events,
              (std::vector<std::string>{f + ":enter A", f + ":transition start", f + ":loaded"}));
    // The load destroyed the old controller, so the raw pointer must not be used from here on. The
    // next check asks just for a non-null controller, since a new object may be given the old
    // address.
    EXPECT_FALSE(aRef);
    EXPECT_NE(context->CurrentSceneController(), nullptr);
}

}  // namespace SceneChangeTests
