// The action base and the timeline: the lifecycle flags and events of Execute for each way an
// executing step can end, re-execution, child actions, the timeline's final cancel, and a level
// read from a JSON template.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/GameObject.h"
#include "levelflow/core/Timeline.h"
#include "levelflow/core/VisualAction.h"
#include "tests/support/EngineFixture.h"

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Task;
using VisualFlow::Timeline;
using VisualFlow::VisualAction;

namespace {

// Drives single actions and a timeline through their runs and compares what happened with an
// expected list of text entries. Steps, run-time listeners and bound calls all append to one
// global trace, so its order shows which came first, and it has to be emptied before each
// scenario. A run begins inside Execute or Play and goes as far as it can at once; a waiting one
// is then given a frame with Step to notice a release or a cancelled token. Tests therefore change
// the flag or token, step, and then read the task and the action's own flags.
std::vector<std::string> g_trace;

// An action whose executing step finishes at once, fails, or waits (until released, watching
// the token), as its designer-set mode says.
class ScriptStep : public VisualAction {
  public:
    // Read when the step executes, not when the action wakes, so a test may set it after adding
    // the component or change it between runs. Any text other than "fail" and "wait" finishes at
    // once.
    std::string mode = "instant";
    bool release = false;
    int initialized = 0;

    // Called by name through the reflection entry below, with the bound argument as the text.
    // Persistent calls and the JSON events leave their mark in the trace this way.
    void Note(std::string text) { g_trace.push_back(text); }

  protected:
    Task<> OnInitializing() override {
        // The base step is awaited first, so the count rises only after it has finished without an
        // error.
        co_await VisualAction::OnInitializing();
        ++initialized;
    }
    Task<> OnExecuting(CancellationToken token) override {
        // Written before the mode is acted on, so failing and cancelled steps leave their entry
        // too.
        g_trace.push_back("execute " + mode);
        if (mode == "fail")
            throw std::runtime_error("broken step");
        // Only this mode looks at the token, which is why an instant step succeeds even under a
        // cancelled one. The lambda reads release through this, so the action must outlive the
        // wait.
        if (mode == "wait")
            co_await engine::WaitUntil([this] { return release; }, token);
    }

    TB_REFLECT(ScriptStep, "Tests.LevelFlow", VisualAction) {
        // Templates and persistent calls refer to these strings, so changing one here breaks the
        // JSON below or the bound call in the Dispose test.
        type.Field("mode", &ScriptStep::mode).Method("Note", &ScriptStep::Note);
    }
};

// A second action class, to put two actions on one object.
class OtherStep : public ScriptStep {
    TB_REFLECT(OtherStep, "Tests.LevelFlow", ScriptStep) {}
};

class ActionCoreTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace.clear();
    }
    // The new object is active, so the component wakes inside AddComponent, before mode is
    // assigned. That is harmless because waking does not read mode. Without a parent the object
    // stands on its own.
    template <typename T = ScriptStep>
    Ref<T> MakeAction(const std::string& name, const std::string& mode,
                      engine::Transform* parent = nullptr) {
        auto action = GameObject::Create(name, parent)->AddComponent<T>();
        action->mode = mode;
        return action;
    }
    // These are run-time listeners, the kind that Dispose takes away. An action without them
    // leaves no "enter" or "exit" in the trace.
    static void Listen(VisualAction& action) {
        action.onEnter.AddListener([] { g_trace.push_back("enter"); });
        action.onExit.AddListener([] { g_trace.push_back("exit"); });
    }
};

using Trace = std::vector<std::string>;

enum class Outcome { Succeeded, Faulted, Canceled, Pending };

// A task in none of the three finished states counts as pending, so a table row can name any state
// with one value.
Outcome OutcomeOf(const Task<>& t) {
    if (t.IsCompletedSuccessfully())
        return Outcome::Succeeded;
    if (t.IsFaulted())
        return Outcome::Faulted;
    if (t.IsCanceled())
        return Outcome::Canceled;
    return Outcome::Pending;
}

// One row of the table: the flags choose what happens to the run, the rest is what must be seen
// afterwards. With both "while" flags false, the checks come straight after Execute without a
// frame. If both were set, the loop would cancel and never release.
struct LifecycleCase {
    const char* name;
    const char* mode;
    bool cancelBefore;  // execute under a token that is already cancelled
    bool cancelWhile;   // cancel after a frame of waiting
    bool releaseWhile;  // release the wait after a frame
    Outcome outcome;
    bool completed;
    // Expected to stay true after a failed or cancelled run: it drops only when the step ends
    // normally, together with the exit event and Completed.
    bool executing;
    Trace trace;
};

// Traced for "waiting step cancelled": Execute logs "enter" and "execute wait", one frame passes
// with the run pending, the source is cancelled, and the next frame ends the task as canceled. No
// "exit" follows, Completed stays false and IsExecuting stays true.
TEST_F(ActionCoreTest, ExecuteRunsEnterExecuteExitAndSkipsExitWhenTheStepFails) {
    const LifecycleCase cases[] = {
        {"instant",
         "instant",
         false,
         false,
         false,
         Outcome::Succeeded,
         true,
         false,
         {"enter", "execute instant", "exit"}},
        {"instant under a cancelled token",
         "instant",
         true,
         false,
         false,
         Outcome::Succeeded,
         true,
         false,
         {"enter", "execute instant", "exit"}},
        {"failing step",
         "fail",
         false,
         false,
         false,
         Outcome::Faulted,
         false,
         true,
         {"enter", "execute fail"}},
        {"waiting step released",
         "wait",
         false,
         false,
         true,
         Outcome::Succeeded,
         true,
         false,
         {"enter", "execute wait", "exit"}},
        {"waiting step cancelled",
         "wait",
         false,
         true,
         false,
         Outcome::Canceled,
         false,
         true,
         {"enter", "execute wait"}},
        {"waiting step under a cancelled token",
         "wait",
         true,
         false,
         false,
         Outcome::Canceled,
         false,
         true,
         {"enter", "execute wait"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so SetUp clears the trace only before the first of them.
        g_trace.clear();
        auto action = MakeAction(c.name, c.mode);
        Listen(*action);
        EXPECT_FALSE(action->Completed());
        EXPECT_FALSE(action->IsExecuting());

        CancellationTokenSource source;
        if (c.cancelBefore)
            source.Cancel();
        Task<> run = action->Execute(source.Token());
        if (c.cancelWhile || c.releaseWhile) {
            // A frame passes with nothing changed, to show that the step really waits and does not
            // end by itself.
            Step();
            EXPECT_EQ(OutcomeOf(run), Outcome::Pending);
            EXPECT_FALSE(action->Completed());
            EXPECT_TRUE(action->IsExecuting());
            if (c.cancelWhile)
                source.Cancel();
            else
                action->release = true;
            // The wait notices the release or the cancelled token in this frame.
            Step();
        }
        EXPECT_EQ(OutcomeOf(run), c.outcome);
        EXPECT_EQ(action->Completed(), c.completed);
        EXPECT_EQ(action->IsExecuting(), c.executing);
        EXPECT_EQ(g_trace, c.trace);
    }
}

TEST_F(ActionCoreTest, ExecutingAgainStartsFromNotCompleted) {
    auto action = MakeAction("again", "instant");
    // No frame is needed: an instant step has finished by the time Execute returns. Result would
    // rethrow a failure here.
    action->Execute({}).Result();
    EXPECT_TRUE(action->Completed());

    action->mode = "wait";
    Task<> second = action->Execute({});
    // The earlier success is cleared as soon as the new run starts, not when it ends.
    EXPECT_FALSE(action->Completed());
    EXPECT_TRUE(action->IsExecuting());
    action->release = true;
    Step();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(action->Completed());
}

TEST_F(ActionCoreTest, TheInitialisingStepRunsOnceWhenTheActionWakes) {
    auto root = GameObject::Create("root");
    // Switched off before the component is added, otherwise the action would wake inside
    // AddComponent and the count would already be 1.
    root->SetActive(false);
    auto action = root->AddComponent<ScriptStep>();
    EXPECT_EQ(action->initialized, 0);
    root->SetActive(true);
    EXPECT_EQ(action->initialized, 1);
    // Off and on again is a second activation but not a second waking, so the count stays at 1.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(action->initialized, 1);
}

// Of the five direct children, "inactive" and "no action" drop out, leaving three in sibling
// order. The grandchild is not listed because only direct children are searched.
TEST_F(ActionCoreTest, ChildActionsAreTheFirstActionOfEachChildActiveByItsOwnFlag) {
    auto parent = MakeAction("parent", "instant");
    engine::Transform* p = &parent->transform();
    auto first = MakeAction("first", "instant", p);
    MakeAction("grandchild", "instant", &first->transform());
    MakeAction("inactive", "instant", p)->gameObject().SetActive(false);
    GameObject::Create("no action", p);
    auto twoFirst = MakeAction<OtherStep>("two actions", "instant", p);
    // Added after OtherStep, so it is the second action on that object and must not appear in the
    // list.
    twoFirst->gameObject().AddComponent<ScriptStep>();
    auto last = MakeAction("last", "instant", p);

    using List = std::vector<Ref<VisualAction>>;
    const List expected{first, twoFirst, last};
    EXPECT_EQ(parent->GetAllChildActions(), expected);

    // The parent's own state does not matter; the list is made anew at each call.
    parent->gameObject().SetActive(false);
    EXPECT_EQ(parent->GetAllChildActions(), expected);
}

TEST_F(ActionCoreTest, DisposeRemovesOnlyTheListenersAddedAtRunTime) {
    auto action = MakeAction("disposed", "instant");
    // Bound by target, method name and argument, like an event set in a template. It must survive
    // Dispose, while the listeners added by Listen must not.
    engine::reflect::PersistentCall call{Ref<engine::Object>(action.get()), "Note",
                                         std::string("bound exit")};
    action->onExit.SetPersistentCalls({call});
    Listen(*action);
    action->Dispose();
    action->Execute({}).Result();
    // The action can still run after Dispose; "enter" and "exit" are gone and the bound call
    // remains.
    EXPECT_EQ(g_trace, (Trace{"execute instant", "bound exit"}));
}

TEST_F(ActionCoreTest, ACancelledTimelineStaysCancelled) {
    auto timeline = GameObject::Create("level")->AddComponent<Timeline>();
    auto step = MakeAction("step", "wait", &timeline->transform());
    timeline->startingAction = step;

    timeline->Cancel();
    EXPECT_TRUE(timeline->IsCancelled());
    Task<> play = timeline->Play();
    // Already canceled without a frame, since the wait meets a token that was cancelled before
    // Play.
    EXPECT_TRUE(play.IsCanceled());
    // The starting action was entered all the same: cancelling beforehand does not keep Play from
    // executing it.
    EXPECT_TRUE(step->IsExecuting());

    // An instant starting action still ends normally under the cancelled token, every time.
    step->mode = "instant";
    for (int i = 0; i < 2; ++i) {
        Task<> again = timeline->Play();
        EXPECT_TRUE(again.IsCompletedSuccessfully());
    }
}

TEST_F(ActionCoreTest, CancellingWhilePlayingReachesTheCallerAndAnEmptyStartFails) {
    auto timeline = GameObject::Create("level")->AddComponent<Timeline>();
    // The missing starting action shows up as a faulted task, not as an exception out of Play;
    // Result then throws it.
    Task<> empty = timeline->Play();
    EXPECT_TRUE(empty.IsFaulted());
    EXPECT_THROW(empty.Result(), engine::NullReferenceException);

    // Not a child of the timeline: the startingAction reference alone is enough to play it.
    auto step = MakeAction("step", "wait");
    timeline->startingAction = step;
    Task<> play = timeline->Play();
    Step(3);
    EXPECT_FALSE(play.IsCompleted());
    timeline->Cancel();
    Step();
    EXPECT_TRUE(play.IsCanceled());
    EXPECT_FALSE(step->Completed());
}

// The references are paths from the root, so "Level/Script" has to follow any renaming of these
// objects. Script binds both its events to its own Note, and of its two children Hidden is
// switched off by its own flag.
constexpr const char* kLevelTemplate = R"({
  "root": {
    "name": "Level",
    "components": [
      {"type": "VisualFlow.Timeline",
       "fields": {"startingAction": {"object": "Level/Script", "component": "ScriptStep"}}}
    ],
    "children": [
      {"name": "Script",
       "components": [
         {"type": "ScriptStep",
          "fields": {
            "mode": "wait",
            "onEnter": [{"target": {"object": "Level/Script", "component": "ScriptStep"},
                         "method": "Note", "argument": "bound enter"}],
            "onExit": [{"target": {"object": "Level/Script", "component": "ScriptStep"},
                        "method": "Note", "argument": "bound exit"}]
          }}
       ],
       "children": [
         {"name": "First", "components": [{"type": "ScriptStep"}]},
         {"name": "Hidden", "active": false, "components": [{"type": "ScriptStep"}]}
       ]}
    ]
  }
})";

TEST_F(ActionCoreTest, ALevelReadFromATemplatePlaysItsOwnCopiedActions) {
    std::string error;
    auto level = engine::content::ReadTemplateText(kLevelTemplate, "level.json", &error);
    ASSERT_TRUE(level) << error;

    auto copy = engine::Instantiate(*level);
    ASSERT_TRUE(copy);
    auto timeline = copy->GetComponent<Timeline>();
    ASSERT_TRUE(timeline);
    auto script = copy->transform().Find("Script")->gameObject().GetComponent<ScriptStep>();
    ASSERT_TRUE(script);
    EXPECT_EQ(timeline->startingAction, script);  // re-pointed at the copy
    EXPECT_EQ(script->initialized, 1);
    // Hidden was copied too but is left out by its inactive flag, so First is the only entry.
    ASSERT_EQ(script->GetAllChildActions().size(), 1u);
    EXPECT_EQ(script->GetAllChildActions()[0]->gameObject().name(), "First");

    Task<> play = timeline->Play();
    // Both entries are there before any frame, with the bound call ahead of the step. Listen was
    // not used, so no plain "enter" appears.
    EXPECT_EQ(g_trace, (Trace{"bound enter", "execute wait"}));
    script->release = true;
    Step();
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    EXPECT_EQ(g_trace, (Trace{"bound enter", "execute wait", "bound exit"}));
    EXPECT_TRUE(script->Completed());

    // The template's own actions were neither woken nor run.
    auto& original = level->root().transform().Find("Script")->gameObject();
    EXPECT_EQ(original.GetComponent<ScriptStep>()->initialized, 0);
    EXPECT_FALSE(original.GetComponent<ScriptStep>()->Completed());
}

}  // namespace
