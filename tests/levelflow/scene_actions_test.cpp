// Scene actions: what each one leaves behind when it completes, when its token is cancelled and
// when a field it needs was left empty; the waiting ones frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/localization/NullLocalizationService.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "levelflow/actions/SceneActions.h"
#include "tests/levelflow/MechanicsSupport.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using namespace VisualFlow;

namespace {

// Runs scene actions one at a time on objects built in code and checks the returned task, the
// action's Completed flag and the change left in the scene. Two service doubles, a table of texts
// and a list of vibration lengths, go into the service locator before each test, so tests can feed
// an action its text and read back what it asked for. Actions that finish within the call are
// checked straight after Execute. Those that wait are moved on by Step with a stated frame length,
// so the frame on which a wait ends follows from arithmetic. Cancelling a token is followed by a
// Step before the task is read.
class TableLocalization : public Rook::Localization::NullLocalizationService {
  public:
    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a std::string for the lookup.
    std::map<std::string, std::string, std::less<>> texts;
    // An id missing from the table and an id stored with an empty text give the same empty string,
    // so a test cannot tell the two apart through this call.
    std::string GetLocalizedString(std::string_view id) override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
};

// Keeps each requested length instead of passing it to the base. The override does not look at the
// enabled flag, so a request that reaches it after SetEnable(false) is recorded too.
class RecordingPlayVibration : public trickbox::testing::RecordingVibrationService {
  public:
    std::vector<std::int64_t> plays;
    void Play(std::int64_t ms) override { plays.push_back(ms); }
};

class SceneActionsTest : public trickbox::testing::MechanicsTest {
  public:
    // The base sets up first, then both doubles are registered under their interface types, since
    // the locator is keyed by the type given as template argument. The fixture keeps pointers to
    // the concrete types so that tests can fill texts and read plays.
    void SetUp() override {
        MechanicsTest::SetUp();
        localization = std::make_shared<TableLocalization>();
        Rook::Services::ServiceLocator::Register<Rook::Localization::ILocalizationService>(
            localization);
        plays = std::make_shared<RecordingPlayVibration>();
        Rook::Services::ServiceLocator::Register<VibrationService::IVibrationService>(plays);
    }
    // Undoes SetUp in reverse: the localization double leaves the locator before the base fixture
    // is taken down.
    void TearDown() override {
        Rook::Services::ServiceLocator::RemoveService<Rook::Localization::ILocalizationService>();
        MechanicsTest::TearDown();
    }
    // The component goes onto an object that is already active, so tests fill its fields only
    // after activation. Actions that read fields on activation are built on an inactive object
    // instead, as the TweenScale and FadeSprite tests do.
    template <typename A>
    Ref<A> Make(const char* name = "action") {
        return GameObject::Create(name)->AddComponent<A>();
    }
    Ref<engine::Transform> Object(const char* name, Vec3 position = {}) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        return Ref<engine::Transform>(&go->transform());
    }

    std::shared_ptr<TableLocalization> localization;
    std::shared_ptr<RecordingPlayVibration> plays;
};

// Every action that finishes within the call: it does its work even under a token that is
// already cancelled, and fails (exit skipped) when the field it needs is empty.
TEST_F(SceneActionsTest, InstantActionsCompleteUnderACancelledTokenAndFailOnAnEmptyField) {
    // One row of the table. make is called twice, wired and unwired, and must build new objects
    // each time so that the second run cannot pass on the effect of the first.
    struct Case {
        const char* name;
        // Builds the action; `wired` false leaves the field it needs empty. Returns the check
        // of its effect.
        std::function<std::pair<Ref<VisualAction>, std::function<bool()>>(bool wired)> make;
        // True for an action that throws on its empty field; only the PlayAudio row sets it to
        // false, because that action completes without a source.
        bool failsWhenEmpty = true;
    };
    // The builders may capture by reference because they run while the test body is alive. The
    // checks they return capture their objects by value: they run after the builder has returned
    // and its locals are gone.
    const std::vector<Case> cases = {
        {"CopyPosition",
         [&](bool wired) {
             auto a = Make<CopyPosition>();
             auto dest = Object("dest");
             // The source is set in both runs, so the unwired run can only fail on the empty dest.
             a->source = Object("source", {1, 2, 3});
             if (wired)
                 a->dest = dest;
             // The cast to the base type and the explicit std::function give every row the same
             // pair type; a bare lambda would make std::pair deduce a type of its own.
             return std::pair{Ref<VisualAction>(a.get()),
                              std::function<bool()>([dest] {
                                  return dest->position() == Vec3{1, 2, 3};
                              })};
         }},
        {"SetPosition",
         [&](bool wired) {
             auto a = Make<SetPosition>();
             auto t = Object("t");
             a->position = {4, 5, 0};
             if (wired)
                 a->target = t;
             return std::pair{Ref<VisualAction>(a.get()), std::function<bool()>([t] {
                                  return t->position() == Vec3{4, 5, 0};
                              })};
         }},
        {"SetActiveSceneObject",
         [&](bool wired) {
             auto a = Make<SetActiveSceneObject>();
             auto go = GameObject::Create("go");
             // A new object starts active, so the value must be false for the effect to be
             // visible.
             a->active = false;
             if (wired)
                 a->go = go;
             return std::pair{Ref<VisualAction>(a.get()),
                              std::function<bool()>([go] { return !go->activeSelf(); })};
         }},
        {"SetEnableComponent",
         [&](bool wired) {
             auto a = Make<SetEnableComponent>();
             auto label = GameObject::Create("label")->AddComponent<engine::Label>();
             a->enable = false;
             if (wired)
                 a->component = Ref<engine::Behaviour>(label.get());
             return std::pair{Ref<VisualAction>(a.get()),
                              std::function<bool()>([label] { return !label->enabled(); })};
         }},
        {"DestroySceneObject",
         [&](bool wired) {
             auto a = Make<DestroySceneObject>();
             auto go = GameObject::Create("doomed");
             GameObject::Create("child", &go->transform());
             if (wired)
                 a->target = go;
             // Destruction is deferred: the object is still there until the end of the frame.
             return std::pair{Ref<VisualAction>(a.get()), std::function<bool()>([this, go] {
                                  // An object that is already gone counts as a failure here, so
                                  // destroying it within Execute would not pass. After one frame
                                  // the Ref itself has to test false, although this lambda still
                                  // holds it.
                                  if (!go)
                                      return false;
                                  Step();
                                  return !go;
                              })};
         }},
        {"SetActiveArea",
         [&](bool wired) {
             auto a = Make<SetActiveArea>();
             auto area = Box({0, 0, 0});
             a->active = false;
             if (wired)
                 a->dropTarget = area;
             return std::pair{Ref<VisualAction>(a.get()),
                              std::function<bool()>([area] { return !area->Active(); })};
         }},
        {"PlayAudio",
         [&](bool wired) {
             auto a = Make<PlayAudio>();
             a->audioClip = "SFX_Door";
             engine::SoundDef door;
             door.name = "SFX_Door";
             engine::AudioManager::AddSound(door);
             auto source = GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
             if (wired)
                 a->audioSource = source;
             // The check depends on wired: with a source, it must be playing the named clip;
             // without one, the action completes and the speaker that was never handed over must
             // stay silent.
             return std::pair{Ref<VisualAction>(a.get()), std::function<bool()>([source, wired] {
                                  return wired ? source->isPlaying() && source->clip() == "SFX_Door"
                                               : !source->isPlaying();
                              })};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource cancelled;
        // Cancelled before Execute is called, so an action that looked at its token would end
        // cancelled and fail the first assertion below.
        cancelled.Cancel();
        {
            auto [action, effect] = c.make(true);
            auto run = action->Execute(cancelled.Token());
            ASSERT_TRUE(run.IsCompletedSuccessfully());
            EXPECT_TRUE(action->Completed());
            EXPECT_TRUE(effect());
        }
        {
            auto [action, effect] = c.make(false);
            // A default token cannot be cancelled, so a failure in this run comes from the empty
            // field alone.
            auto run = action->Execute({});
            ASSERT_TRUE(run.IsCompleted());
            if (c.failsWhenEmpty) {
                EXPECT_TRUE(run.IsFaulted());
                // Result rethrows the exception stored in the task. IsFaulted shows only that
                // there was one; this line pins its type.
                EXPECT_THROW(run.Result(), engine::NullReferenceException);
                EXPECT_FALSE(action->Completed());
                // The exception skips the closing steps of the run, so the action still reports
                // that it is executing and never becomes completed.
                EXPECT_TRUE(action->IsExecuting());
            } else {
                EXPECT_TRUE(action->Completed());
                EXPECT_TRUE(effect());
            }
        }
    }
}

// Executes one action twice and counts the copies among the scene's roots. One copy moved about or
// reused would give a count of 1.
TEST_F(SceneActionsTest, SpawnTemplateMakesAFreshRootCopyAtTheTemplatesPoseEachTime) {
    std::string error;
    auto templ = engine::content::ReadTemplateText(
        R"({"root": {"name": "Balloon", "transform": {"position": [1, 2, 0]}}})", "balloon.json", &error);
    ASSERT_TRUE(templ) << error;
    auto spawn = Make<SpawnTemplate>();
    spawn->template_ = engine::AssetRef<engine::ObjectTemplate>("Balloon", templ);
    ASSERT_TRUE(spawn->Execute({}).IsCompletedSuccessfully());
    ASSERT_TRUE(spawn->Execute({}).IsCompletedSuccessfully());
    int copies = 0;
    // Only root objects are walked, so a copy placed under a parent would not be counted.
    for (const auto& root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: a copy passes whether or not something is added after the name.
        if (root->name().rfind("Balloon", 0) == 0) {
            ++copies;
            EXPECT_EQ(root->transform().position(), (Vec3{1, 2, 0}));
        }
    }
    // Two executions, two objects: reading the template text has put nothing into the scene by
    // itself.
    EXPECT_EQ(copies, 2);

    auto empty = Make<SpawnTemplate>();
    EXPECT_THROW(empty->Execute({}).Result(), engine::NullReferenceException);
}

// Follows the typing over three runs of one component (full, cancelled, empty text) and then
// without a label. Reusing the component also shows that Execute starts over each time.
TEST_F(SceneActionsTest, BubbleChatTypesOneCharacterEvery30MsAndACancelKeepsWhatWasTyped) {
    localization->texts["hi"] = "abc";
    auto bubble = Make<BubbleChat>();
    bubble->chatText = GameObject::Create("text")->AddComponent<engine::Label>();
    // Older text in the label shows that typing replaces what was there: the first check expects
    // "a", not "olda".
    bubble->chatText->SetText("old");
    bubble->dialogId = "hi";
    constexpr float kFrame = 1.f / 64.f;  // two frames (31.25 ms) cover one character's wait

    // The first character is written inside Execute, before any frame. One frame gives 15.625 ms,
    // short of 30; the second gives 31.25 ms and brings the next character. Three characters with
    // a wait after each therefore take six frames.
    auto run = bubble->Execute({});
    EXPECT_EQ(bubble->chatText->text(), "a");
    Step(2, kFrame);
    EXPECT_EQ(bubble->chatText->text(), "ab");
    Step(2, kFrame);
    EXPECT_EQ(bubble->chatText->text(), "abc");
    EXPECT_FALSE(run.IsCompleted());  // the wait after the last character still runs
    Step(2, kFrame);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(bubble->Completed());

    CancellationTokenSource cts;
    auto cancelled = bubble->Execute(cts.Token());
    Step(2, kFrame);
    cts.Cancel();
    // The waiting task needs a frame to notice the cancel. That frame adds no character, so the
    // text stays at "ab".
    Step(1, kFrame);
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(bubble->chatText->text(), "ab");
    // The first run left Completed true, so false here also shows that a new Execute clears the
    // flag.
    EXPECT_FALSE(bubble->Completed());

    localization->texts["none"] = "";
    bubble->dialogId = "none";
    // With no characters there is nothing to wait for, so the task is finished when Execute
    // returns, and the "ab" left by the cancelled run is replaced by the empty text.
    EXPECT_TRUE(bubble->Execute({}).IsCompletedSuccessfully());
    EXPECT_EQ(bubble->chatText->text(), "");

    bubble->chatText = {};
    EXPECT_THROW(bubble->Execute({}).Result(), engine::NullReferenceException);
}

TEST_F(SceneActionsTest, TweenScaleStartsFromStartScaleAndACancelLogsWhileTheTweenRunsOn) {
    // Fields are filled while the object is inactive, because activation is the moment at which
    // setStartValueOnInit takes effect. The target begins at 3, unlike both the start 0.5 and the
    // end 2, so each reading shows which value was applied.
    auto make = [&](bool onInit) {
        auto go = GameObject::Create("tweener");
        go->SetActive(false);
        auto target = Object("target");
        target->SetLocalScale({3, 3, 3});
        auto a = go->AddComponent<TweenScale>();
        a->target = target;
        a->startScale = {0.5f, 0.5f, 0.5f};
        a->endScale = {2, 2, 2};
        a->duration = 0.5f;
        a->setStartValueOnInit = onInit;
        go->SetActive(true);
        return a;
    };
    // With the flag set, activation alone moves the target to startScale; without it the target
    // keeps its own scale until Execute.
    auto early = make(true);
    EXPECT_EQ(early->target->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    auto late = make(false);
    EXPECT_EQ(late->target->localScale(), (Vec3{3, 3, 3}));

    auto run = late->Execute({});
    EXPECT_EQ(late->target->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));  // jumps to the start
    // Three frames make 0.375 s of the 0.5 s. The lengths are exact in binary, so the fourth frame
    // lands on 0.5 without a rounding gap.
    Step(3, 0.125f);
    EXPECT_FALSE(run.IsCompleted());
    Step(1, 0.125f);  // 0.5 s: the tween completes and the wait ends in the same frame
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(late->target->localScale(), (Vec3{2, 2, 2}));

    CancellationTokenSource cts;
    auto cancelled = early->Execute(cts.Token());
    Step(1, 0.125f);
    cts.Cancel();
    Step(1, 0.125f);
    // The cancel is handled inside the action: it logs an error and ends as a normal completion,
    // so a caller sees neither a cancelled task nor an exception.
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_TRUE(early->Completed());
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "Tween scale canceled"));
    // Only two frames, 0.25 s of 0.5 s, have passed, so the tween cannot have reached its end yet.
    // The four frames that follow carry it past 0.5 s.
    EXPECT_NE(early->target->localScale(), (Vec3{2, 2, 2}));
    Step(4, 0.125f);
    EXPECT_EQ(early->target->localScale(), (Vec3{2, 2, 2}));  // the tween ran to its end

    // An empty target is caught and logged; the action still ends.
    log_->Clear();
    early->target = {};
    EXPECT_TRUE(early->Execute({}).IsCompletedSuccessfully());
    // The missing target shows up as one logged exception and not as a faulted task, unlike the
    // instant actions above.
    EXPECT_EQ(log_->Count(engine::LogType::Exception), 1u) << log_->Dump();
}

TEST_F(SceneActionsTest, FadeSpriteRunsToItsEndWhateverTheTokenAndStartsWhereTheLastEnded) {
    auto go = GameObject::Create("fader");
    go->SetActive(false);
    auto sprite = GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    auto fade = go->AddComponent<FadeSprite>();
    fade->target = sprite;
    fade->startAlpha = 0.25f;
    fade->endAlpha = 1.f;
    // Linear easing makes the value at half time simple to work out; another curve would change
    // the expected alphas below.
    fade->ease = engine::Ease::Linear;
    fade->duration = 0.5f;
    fade->setValueToStart = true;
    go->SetActive(true);
    // Activation has applied startAlpha because setValueToStart is on. Red, green and blue keep
    // their distinct values, which shows that only alpha is written.
    EXPECT_EQ(sprite->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));

    CancellationTokenSource cts;
    auto run = fade->Execute(cts.Token());
    Step(2, 0.125f);
    // Half of the 0.5 s has passed: 0.25 + (1 - 0.25) * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(sprite->color().a, 0.625f);
    cts.Cancel();
    Step(1, 0.125f);
    EXPECT_FALSE(run.IsCompleted());  // the cancel is not noticed
    Step(1, 0.125f);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(fade->Completed());
    EXPECT_EQ(sprite->color(), (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));

    fade->endAlpha = 0.f;
    auto back = fade->Execute({});
    Step(2, 0.125f);
    // Half way from 1 to 0 is 0.5; a run starting again from startAlpha would read 0.125 here.
    EXPECT_FLOAT_EQ(sprite->color().a, 0.5f);  // from 1, not from startAlpha
    Step(2, 0.125f);
    EXPECT_TRUE(back.IsCompletedSuccessfully());

    fade->target = {};
    EXPECT_THROW(fade->Execute({}).Result(), engine::NullReferenceException);
}

// Three runs share one component: a plain one, one held up by a time scale of zero, and one
// cancelled while the held one is still waiting.
TEST_F(SceneActionsTest, VibrateAsksTheServiceThenWaitsInScaledTime) {
    auto vibrate = Make<Vibrate>();
    auto run = vibrate->Execute({});
    EXPECT_EQ(plays->plays, (std::vector<std::int64_t>{100}));
    // Three frames give 93.75 ms, just short of the 100 ms requested.
    Step(3, 0.03125f);
    EXPECT_FALSE(run.IsCompleted());
    Step(1, 0.03125f);  // 125 ms >= 100 ms
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    // At scale zero the frames add no scaled time: twenty of them, 625 ms of real frame length, do
    // not end a 100 ms wait.
    engine::Time::SetTimeScale(0.f);
    auto frozen = vibrate->Execute({});
    Step(20, 0.03125f);
    EXPECT_FALSE(frozen.IsCompleted());
    engine::Time::SetTimeScale(1.f);

    CancellationTokenSource cts;
    plays->SetEnable(false);
    auto cancelled = vibrate->Execute(cts.Token());
    cts.Cancel();
    Step();
    EXPECT_TRUE(cancelled.IsCanceled());
    // Read before the frozen run is allowed to finish, since both runs belong to the same
    // component and share its flag.
    EXPECT_FALSE(vibrate->Completed());
    Step(10);
    // Cancelling the other run's token left this wait alone; it picks up again once the scale is
    // back at 1.
    EXPECT_TRUE(frozen.IsCompletedSuccessfully());
}

}  // namespace
