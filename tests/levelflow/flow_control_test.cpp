// Flow control and conditions: how each flow action ends normally, under cancellation and with a
// failure inside (flags, exit event, log lines), and the timing of composites, WaitMs and Loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FrameWaits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "levelflow/areas/BoxArea.h"
#include "levelflow/core/Conditions.h"
#include "levelflow/core/FlowControl.h"
#include "tests/support/EngineFixture.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Task;
using namespace VisualFlow;

namespace {

// Probes append their object's name here, so the order of entries is the order in which executions
// started. It is a global that outlives the fixture, so SetUp empties it, and tests that count a
// second phase clear it again in between.
std::vector<std::string> g_runs;

// An action that finishes at once ("instant"), fails ("fail"), waits until released or for a
// number of frames ("wait", "frames"), each watching the token. It notes every execution.
class Probe : public VisualAction {
  public:
    // Read when the probe executes, so it can be set after the component was added. A value
    // matching none of the compared words finishes at once, as "instant" does.
    std::string mode = "instant";
    // Counts frames in "frames" mode and is ignored in the other modes; zero would finish without
    // waiting.
    int frames = 1;
    // Looked at in "wait" mode alone. Nothing sets it back, so a probe released once no longer
    // waits when executed again.
    bool release = false;

  public:
    // The name is noted before anything can throw or suspend, so g_runs counts started executions,
    // including those that fail or are cancelled later. The body is a coroutine: the exception
    // thrown in "fail" mode ends up in the returned task instead of reaching the caller of
    // Execute.
    Task<> OnExecuting(engine::CancellationToken token) override {
        g_runs.push_back(gameObject().name());
        if (mode == "fail")
            throw std::runtime_error("probe broke");
        if (mode == "wait")
            co_await engine::WaitUntil([this] { return release; }, token);
        if (mode == "frames") {
            for (int i = 0; i < frames; ++i)
                co_await engine::NextFrame(token);
        }
    }

    TB_REFLECT(Probe, "Tests.LevelFlow.Flow", VisualAction) {}
};

// A condition answered by a flag, or failing.
class Flag : public VisualCondition {
  public:
    bool value = false;
    bool fail = false;
    // Raised before the failure is thrown, so a failing check counts too. The WaitCondition test
    // compares it with the number of frames stepped.
    int asked = 0;
    bool Check() override {
        ++asked;
        if (fail)
            throw std::runtime_error("flag broke");
        return value;
    }

    TB_REFLECT(Flag, "Tests.LevelFlow.Flow", VisualCondition) {}
};

// One value for the state of a task, so that a table row can name the expected end and a mismatch
// shows up in a single comparison.
enum class Outcome { Succeeded, Faulted, Canceled, Pending };

// A snapshot that waits for nothing: a task still running gives Pending, which matches no row of
// the end table and so fails its check.
Outcome OutcomeOf(const Task<>& t) {
    if (t.IsCompletedSuccessfully())
        return Outcome::Succeeded;
    if (t.IsFaulted())
        return Outcome::Faulted;
    if (t.IsCanceled())
        return Outcome::Canceled;
    return Outcome::Pending;
}

class FlowTest : public trickbox::testing::EngineTest {
  public:
    void SetUp() override {
        // The base fixture is set up first; the run log is then emptied because names left by an
        // earlier test would break the exact comparisons.
        EngineTest::SetUp();
        g_runs.clear();
    }
    // An action of class T on a new object; its children are created under it before it wakes.
    template <typename T>
    Ref<T> Make(const std::string& name, const std::vector<std::string>& childModes = {}) {
        auto go = GameObject::Create(name);
        // Composites collect their children when they wake. Keeping the object inactive until the
        // probes exist makes them part of the action; on an active object they would come too late
        // and never run.
        go->SetActive(false);
        auto action = go->AddComponent<T>();
        // The children are named child0, child1 and so on in the order of childModes. Tests
        // compare g_runs with these names and reach the probes by the same index through Child.
        for (std::size_t i = 0; i < childModes.size(); ++i)
            MakeProbe("child" + std::to_string(i), childModes[i], &go->transform());
        go->SetActive(true);
        return action;
    }
    Ref<Probe> MakeProbe(const std::string& name, const std::string& mode,
                         engine::Transform* parent = nullptr) {
        // Without a parent the probe stands on an object of its own, which suits actions that hold
        // a reference to their target instead of taking children.
        auto probe = GameObject::Create(name, parent)->AddComponent<Probe>();
        probe->mode = mode;
        return probe;
    }
    // The index is the position under the parent, the same as in the childModes given to Make. The
    // child must carry a Probe, since callers use the result without testing it.
    Ref<Probe> Child(const Ref<VisualAction>& parent, int index) {
        return parent->transform().GetChild(index).gameObject().GetComponent<Probe>();
    }
    bool LoggedError(const std::string& text) const {
        return log_->Contains(engine::LogType::Error, text);
    }
};

// ---- The end table ---------------------------------------------------------------------------

enum class Way { Normal, Cancelled, Failing };

// One row of the end table: how to build an action, how to bring it to its end, and what its task,
// its flags, its exit event and the log must then show.
struct EndCase {
    const char* name;
    // Normal calls release after the first frame and Cancelled cancels the source. Failing does
    // nothing from outside, because the failure is built into the action's probe, flag or setting.
    Way way;
    // Builds the action; `release` ends its wait normally (called after the first frame).
    std::function<Ref<VisualAction>(FlowTest&, std::function<void()>& release)> build;
    // The state of the task alone. It can be Succeeded although something inside failed, as in
    // "Sequence failing", where the failure is visible just in the log.
    Outcome outcome;
    // Stands for three checks: true expects Completed, not executing and one exit event; false
    // expects an action still marked as executing and no exit event, even though its task has
    // ended.
    bool completed;
    std::vector<std::string> errors;  // error lines, in order, by their start
};

// A composite of class T over children of the given modes, releasing waiting children.
template <typename T>
auto Composite(std::vector<std::string> modes) {
    // The modes are captured by copy because the returned builder is called long after Composite's
    // argument is gone.
    return [modes](FlowTest& t, std::function<void()>& release) -> Ref<VisualAction> {
        Ref<VisualAction> action = t.template Make<T>("composite", modes);
        // Children are looked up when release is called, not when it is made. It marks the instant
        // and failing ones as well, which has no effect on them since they never read the flag.
        release = [action] {
            for (int i = 0; i < action->transform().childCount(); ++i) {
                auto probe = action->transform().GetChild(i).gameObject().GetComponent<Probe>();
                probe->release = true;
            }
        };
        return action;
    };
}

// A Wait whose waitAction is its first child.
auto WaitOnFirst(std::vector<std::string> modes) {
    return [modes](FlowTest& t, std::function<void()>& release) -> Ref<VisualAction> {
        std::function<void()> inner;
        // The composite builder does the work and hands its release back through inner, so
        // releasing frees the waitAction and its siblings alike.
        auto action = Composite<Wait>(modes)(t, inner);
        // The builder returns the base type, while waitAction is a member of Wait, hence the cast
        // back to the class that was just created.
        auto wait = Ref<Wait>(dynamic_cast<Wait*>(action.get()));
        // Set after the action woke, when its children are already collected. That is early
        // enough, because Wait tells its waitAction from the other children when it executes.
        wait->waitAction = action->transform().GetChild(0).gameObject().GetComponent<Probe>();
        release = inner;
        return action;
    };
}

// A single-reference action (Loop, CheckActionComplete, WaitCondition) over a probe.
template <typename T>
auto OverProbe(const char* mode, std::function<void(T&, Ref<Probe>)> wire) {
    return [mode, wire](FlowTest& t, std::function<void()>& release) -> Ref<VisualAction> {
        auto action = t.template Make<T>("single");
        // The target is not a child of the action; the wire function alone connects the two. An
        // action whose wire function ignores the probe never runs it.
        auto probe = t.MakeProbe("target", mode);
        wire(*action, probe);
        release = [probe] { probe->release = true; };
        return action;
    };
}

// The flag's value stays false, so a WaitCondition over it cannot end through its condition: it
// needs the trigger, a cancellation or, with fail set, the thrown error.
Ref<Flag> MakeFlag(bool fail = false) {
    auto flag = GameObject::Create("flag")->AddComponent<Flag>();
    flag->fail = fail;
    return flag;
}

// The rows differ in what an action does with trouble inside. Sequence and Loop log both
// cancellation and failure and still succeed. Wait and WaitAny do so for cancellation but pass a
// failure on. Parallel ends a cancelled run without a log line. WaitCondition and
// CheckActionComplete pass on both, so their tasks end Canceled or Faulted. Loop has no normal
// row, since it repeats until it is cancelled or its body fails.
std::vector<EndCase> EndCases() {
    using O = Outcome;
    const auto loopOver = [](Loop& l, Ref<Probe> p) { l.loopAction = p; };
    const auto checkRuns = [](CheckActionComplete& c, Ref<Probe> p) {
        // The action runs its target when completed differs from not_. The probe was never
        // executed, so false against true runs it, and the row's end is then decided by the
        // probe's mode.
        c.not_ = true;
        c.completedAction = p;  // never executed, so not completed
        c.executedAction = p;
    };
    return {
        {"Sequence normal",
         Way::Normal,
         Composite<Sequence>({"instant", "wait"}),
         O::Succeeded,
         true,
         {}},
        {"Sequence cancelled",
         Way::Cancelled,
         Composite<Sequence>({"wait", "instant"}),
         O::Succeeded,
         true,
         {"OperationCanceledException"}},
        {"Sequence failing",
         Way::Failing,
         Composite<Sequence>({"fail", "instant"}),
         O::Succeeded,
         true,
         {"Exception: probe broke"}},
        {"Parallel normal",
         Way::Normal,
         Composite<Parallel>({"wait", "instant"}),
         O::Succeeded,
         true,
         {}},
        {"Parallel cancelled",
         Way::Cancelled,
         Composite<Parallel>({"wait", "wait"}),
         O::Succeeded,
         true,
         {}},
        {"Parallel failing",
         Way::Failing,
         Composite<Parallel>({"wait", "fail"}),
         O::Faulted,
         false,
         {}},
        {"Wait normal", Way::Normal, WaitOnFirst({"wait", "wait"}), O::Succeeded, true, {}},
        {"Wait cancelled",
         Way::Cancelled,
         WaitOnFirst({"wait"}),
         O::Succeeded,
         true,
         {"Wait Exception: OperationCanceledException"}},
        {"Wait failing", Way::Failing, WaitOnFirst({"fail"}), O::Faulted, false, {}},
        {"WaitAny normal",
         Way::Normal,
         Composite<WaitAny>({"wait", "wait"}),
         O::Succeeded,
         true,
         {}},
        {"WaitAny cancelled",
         Way::Cancelled,
         Composite<WaitAny>({"wait", "wait"}),
         O::Succeeded,
         true,
         {"WaitAny Exception: OperationCanceledException"}},
        {"WaitAny failing",
         Way::Failing,
         Composite<WaitAny>({"fail", "wait"}),
         O::Faulted,
         false,
         {}},
        {"WaitCondition normal",
         Way::Normal,
         OverProbe<WaitCondition>("wait",
                                  [](WaitCondition& w, Ref<Probe> p) {
                                      // This flag keeps answering false, so it is the trigger set
                                      // below that lets the wait end, at its first test during the
                                      // first Step.
                                      w.condition = MakeFlag();
                                      w.action = p;
                                      w.SetCompleteTrigger(true);
                                  }),
         O::Succeeded,
         true,
         {}},
        {"WaitCondition cancelled",
         Way::Cancelled,
         OverProbe<WaitCondition>("wait",
                                  [](WaitCondition& w, Ref<Probe>) { w.condition = MakeFlag(); }),
         O::Canceled,
         false,
         {}},
        {"WaitCondition failing",
         Way::Failing,
         OverProbe<WaitCondition>(
             "wait", [](WaitCondition& w, Ref<Probe>) { w.condition = MakeFlag(true); }),
         O::Faulted,
         false,
         {}},
        {"WaitMs normal",
         Way::Normal,
         OverProbe<WaitMs>("instant", [](WaitMs& w, Ref<Probe>) { w.ms = 10; }),
         O::Succeeded,
         true,
         {}},
        {"WaitMs cancelled",
         Way::Cancelled,
         OverProbe<WaitMs>("instant", [](WaitMs& w, Ref<Probe>) { w.ms = 100000; }),
         O::Succeeded,
         true,
         {}},
        {"WaitMs failing (negative time)",
         Way::Failing,
         OverProbe<WaitMs>("instant", [](WaitMs& w, Ref<Probe>) { w.ms = -1; }),
         O::Faulted,
         false,
         {}},
        {"Loop cancelled",
         Way::Cancelled,
         OverProbe<Loop>("wait", loopOver),
         O::Succeeded,
         true,
         {"OperationCanceledException"}},
        {"Loop failing",
         Way::Failing,
         OverProbe<Loop>("fail", loopOver),
         O::Succeeded,
         true,
         {"Exception: probe broke"}},
        {"CheckActionComplete normal",
         Way::Normal,
         OverProbe<CheckActionComplete>("wait", checkRuns),
         O::Succeeded,
         true,
         {}},
        {"CheckActionComplete cancelled",
         Way::Cancelled,
         OverProbe<CheckActionComplete>("wait", checkRuns),
         O::Canceled,
         false,
         {}},
        {"CheckActionComplete failing",
         Way::Failing,
         OverProbe<CheckActionComplete>("fail", checkRuns),
         O::Faulted,
         false,
         {}},
        {"CompleteAction normal",
         Way::Normal,
         OverProbe<CompleteAction>("instant", [](CompleteAction&, Ref<Probe>) {}),
         O::Succeeded,
         true,
         {}},
        {"CompleteAction under a cancelled token",
         Way::Cancelled,
         OverProbe<CompleteAction>("instant", [](CompleteAction&, Ref<Probe>) {}),
         O::Succeeded,
         true,
         {}},
    };
}

TEST_F(FlowTest, EachFlowActionEndsAsTheEndTableSays) {
    for (const auto& c : EndCases()) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the whole table, so runs and log lines of the previous row must
        // go before this one is built; otherwise its errors would be counted here.
        g_runs.clear();
        log_->Clear();
        // The builder replaces this with its own release; the empty function keeps the call valid
        // for a builder that sets none.
        std::function<void()> release = [] {};
        auto action = c.build(*this, release);
        int exits = 0;
        // Added before Execute, because an instant action raises its exit event inside that call.
        // The counter is captured by reference, which holds because the action is destroyed before
        // the loop body ends.
        action->onExit.AddListener([&exits] { ++exits; });
        CancellationTokenSource source;
        // Matches the two CompleteAction rows but not "CheckActionComplete", where the words stand
        // the other way round. Such an action is over when Execute returns, so its token has to be
        // cancelled beforehand to matter at all.
        const bool instant = std::string(c.name).find("CompleteAction") != std::string::npos;
        if (c.way == Way::Cancelled && instant)
            source.Cancel();
        auto run = action->Execute(source.Token());
        // One frame passes before the release or the cancel, so that they reach an action already
        // in the middle of its wait.
        Step();
        if (c.way == Way::Normal)
            release();
        if (c.way == Way::Cancelled)
            source.Cancel();
        // A released probe goes on when its predicate is polled again, not inside release, so
        // frames must pass before the outcome is read.
        Step(3);
        EXPECT_EQ(OutcomeOf(run), c.outcome);
        EXPECT_EQ(action->Completed(), c.completed);
        // An action that faulted or was cancelled never reaches its completion step, so it stays
        // marked as executing although its task has ended.
        EXPECT_EQ(action->IsExecuting(), !c.completed);
        EXPECT_EQ(exits, c.completed ? 1 : 0);
        std::vector<std::string> errors;
        for (const auto& entry : log_->entries()) {
            if (entry.type == engine::LogType::Error)
                errors.push_back(entry.message);
        }
        // The counts must agree before the loop below indexes the expected list with positions
        // from the logged one. A difference ends the whole test, leaving the later rows unrun.
        ASSERT_EQ(errors.size(), c.errors.size()) << log_->Dump();
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. "OperationCanceledException" therefore does not accept the line "WaitAny
        // Exception: OperationCanceledException", and text after the prefix is ignored.
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
        source.Cancel();  // stop whatever the case left running
        // Children left waiting by Parallel or WaitAny get a frame to notice the cancel before
        // their objects are destroyed; their predicates read the probe itself.
        Step();
        engine::Object::DestroyImmediate(&action->gameObject());
    }
}

// ---- Composites ------------------------------------------------------------------------------

TEST_F(FlowTest, ASequenceOfInstantChildrenRunsThemAllWithinTheCall) {
    auto sequence = Make<Sequence>("sequence", {"instant", "instant", "instant"});
    // No frame is stepped in this test, so a sequence that waited a frame between children would
    // still be incomplete at the next check.
    auto run = sequence->Execute({});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(g_runs, (std::vector<std::string>{"child0", "child1", "child2"}));
}

TEST_F(FlowTest, ASequenceStopsAtACancelledWaitConditionAndNeverRunsTheRest) {
    // Put together by hand because Make creates probes only, and the middle child here is a
    // WaitCondition. The object is again kept inactive until the three children are in place.
    auto go = GameObject::Create("sequence");
    go->SetActive(false);
    auto sequence = go->AddComponent<Sequence>();
    MakeProbe("child0", "instant", &go->transform());
    auto wait = GameObject::Create("waiting", &go->transform())->AddComponent<WaitCondition>();
    wait->condition = MakeFlag();
    MakeProbe("third", "instant", &go->transform());
    go->SetActive(true);

    CancellationTokenSource source;
    auto run = sequence->Execute(source.Token());
    Step(2);
    source.Cancel();
    Step(2);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(sequence->Completed());
    // The sequence counts as completed although the child it stopped at does not: it logs the
    // cancellation and ends normally.
    EXPECT_FALSE(wait->Completed());
    // The WaitCondition is no probe and leaves no name, so a second entry could come only from
    // "third".
    EXPECT_EQ(g_runs, (std::vector<std::string>{"child0"}));
    EXPECT_TRUE(LoggedError("OperationCanceledException"));
}

TEST_F(FlowTest, ChildrenAreTakenWhenTheCompositeWakes) {
    auto sequence = Make<Sequence>("sequence", {"instant", "instant"});
    Child(sequence, 1)->gameObject().SetActive(false);     // deactivated later: still runs
    MakeProbe("late", "instant", &sequence->transform());  // added later: never runs
    sequence->Execute({}).Forget();
    EXPECT_EQ(g_runs, (std::vector<std::string>{"child0", "child1"}));
}

TEST_F(FlowTest, ParallelEndsWithItsLastChildAndAtOnceWhenCancelled) {
    auto parallel = Make<Parallel>("parallel", {"frames", "frames"});
    // With 2 and 5 frames the first child is done after 2 steps. After 4 steps the second still
    // needs one, so the parallel is pending, and the fifth step ends both.
    Child(parallel, 0)->frames = 2;
    Child(parallel, 1)->frames = 5;
    auto run = parallel->Execute({});
    Step(4);
    EXPECT_FALSE(run.IsCompleted());
    Step(1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    CancellationTokenSource source;
    // The same action may be executed again after it has ended; the probes start counting their
    // frames from zero.
    auto cancelled = parallel->Execute(source.Token());
    Step();
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully());  // within Cancel, before any frame
    // The parallel did not wait for its children to react to the token, so they are still marked
    // as executing when it has already succeeded.
    EXPECT_TRUE(Child(parallel, 0)->IsExecuting());
    EXPECT_TRUE(Child(parallel, 1)->IsExecuting());
    // With no children there is nothing to wait for and the parallel succeeds at once, unlike an
    // empty WaitAny, which faults.
    EXPECT_TRUE(Make<Parallel>("empty")->Execute({}).IsCompletedSuccessfully());
}

TEST_F(FlowTest, WaitRunsItsWaitActionOnceAndDoesNotWaitForTheOthers) {
    auto wait = Make<Wait>("wait", {"frames", "wait"});
    wait->waitAction = Child(wait, 0);
    auto run = wait->Execute({});
    Step(2);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(Child(wait, 1)->IsExecuting());
    // The others are started first and the waitAction last, hence child1 before child0. That
    // child0 appears once shows that it is left out when the ordinary children are started.
    EXPECT_EQ(g_runs, (std::vector<std::string>{"child1", "child0"}));
}

TEST_F(FlowTest, WaitAnyEndsWithTheFirstAndLeavesTheLosersRunning) {
    auto any = Make<WaitAny>("any", {"wait", "instant", "wait"});
    auto run = any->Execute({});
    // The instant child in the middle wins within the call. The child after it is started all the
    // same, as the checks below show.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(Child(any, 0)->IsExecuting());
    EXPECT_TRUE(Child(any, 2)->IsExecuting());
    // A loser is not cancelled by the end of the WaitAny: it can still be released and complete in
    // the ordinary way.
    Child(any, 0)->release = true;
    Step();
    EXPECT_TRUE(Child(any, 0)->Completed());
    EXPECT_TRUE(Make<WaitAny>("empty")->Execute({}).IsFaulted());
}

// Each failure is reported once: a failing winner fails the WaitAny and is not also logged as an
// unobserved failure; a failing loser is logged once and does not touch the WaitAny.
TEST_F(FlowTest, WaitAnyReportsEachFailureOnce) {
    // Counts log entries of any type that hold the probe's message. The log is not cleared between
    // the two halves, so the 1 expected at the end relies on the 0 found before.
    const auto logged = [this] {
        int n = 0;
        for (const auto& e : log_->entries())
            n += e.message.find("probe broke") != std::string::npos ? 1 : 0;
        return n;
    };
    auto failingWinner = Make<WaitAny>("winner fails", {"fail", "wait"});
    auto run = failingWinner->Execute({});
    // Gives a failure that nobody observed a frame in which it could be logged, so that the count
    // of zero means something.
    Step();
    EXPECT_TRUE(run.IsFaulted());
    EXPECT_EQ(logged(), 0) << log_->Dump();

    // The order matters: the instant child comes first and wins. Swapped, the failure would win
    // and fault the WaitAny, as in the first half.
    auto failingLoser = Make<WaitAny>("loser fails", {"instant", "fail"});
    auto other = failingLoser->Execute({});
    Step();
    EXPECT_TRUE(other.IsCompletedSuccessfully());
    EXPECT_EQ(logged(), 1) << log_->Dump();
}

// An empty reference field fails its action with the engine's empty-reference failure.
TEST_F(FlowTest, EmptyReferencesFailWithTheEnginesNullReference) {
    // The stored exception has to be rethrown to learn its type. Any other type gives a fixed text
    // that matches no expected message.
    const auto failure = [](const Task<>& run) -> std::string {
        try {
            std::rethrow_exception(run.Exception());
        } catch (const engine::NullReferenceException& e) {
            return e.what();
        } catch (...) {
            return "another failure";
        }
    };
    auto wait = Make<Wait>("wait");
    auto condition = Make<WaitCondition>("condition");
    auto check = Make<CheckActionComplete>("check");
    auto checkExecuted = Make<CheckActionComplete>("check executed");
    // The first reference has to be set, and its action completed, for the second to be needed:
    // completed differs from the default not_, so the check goes on to the empty executedAction.
    checkExecuted->completedAction = MakeProbe("done", "instant");
    checkExecuted->completedAction->Execute({}).Forget();
    const struct {
        Task<> run;
        const char* text;
    } cases[] = {
        {wait->Execute({}), "Wait.waitAction is not set"},
        {condition->Execute({}), "WaitCondition.condition is not set"},
        {check->Execute({}), "CheckActionComplete.completedAction is not set"},
        {checkExecuted->Execute({}), "CheckActionComplete.executedAction is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Ends the test if the task did not fault, before failure rethrows its exception.
        ASSERT_TRUE(c.run.IsFaulted());
        EXPECT_EQ(failure(c.run), c.text);
    }
}

// ---- WaitCondition, WaitMs, Loop, CheckActionComplete, CompleteAction --------------------------

TEST_F(FlowTest, WaitConditionTestsOncePerFrameAndATriggerSetEarlierEndsTheFirstTest) {
    auto wait = Make<WaitCondition>("wait");
    auto flag = MakeFlag();
    wait->condition = flag;
    wait->action = MakeProbe("after", "instant");
    auto run = wait->Execute({});
    EXPECT_EQ(flag->asked, 0);  // not tested at once
    Step(3);
    // Three steps give three tests, one per frame. The flag answers false each time, so the
    // follow-up action has not run yet.
    EXPECT_EQ(flag->asked, 3);
    EXPECT_TRUE(g_runs.empty());

    auto complete = Make<CompleteAction>("complete");
    complete->action = wait;
    // CompleteAction only sets the trigger on its target and is done within the call. The waiting
    // action sees it at its next test, which is why a Step follows before run is checked.
    complete->Execute({}).Forget();
    EXPECT_TRUE(wait->CompleteTrigger());
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(g_runs, (std::vector<std::string>{"after"}));
    // The trigger stays set: the next run ends at its first test.
    auto again = wait->Execute({});
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());

    // An action without a trigger is left alone.
    complete->action = MakeProbe("plain", "instant");
    // A plain probe has no trigger to set, and CompleteAction still succeeds instead of failing.
    EXPECT_TRUE(complete->Execute({}).IsCompletedSuccessfully());
}

TEST_F(FlowTest, WaitMsCountsScaledTimeAndStandsStillAtTimeScaleZero) {
    auto wait = Make<WaitMs>("wait");
    wait->ms = 100;
    engine::Time::SetTimeScale(0.f);
    auto run = wait->Execute({});
    // 30 frames of 10 ms are 300 ms of unscaled time, three times the wait. A wait counting real
    // time would be over here.
    Step(30, 0.01f);
    EXPECT_FALSE(run.IsCompleted());
    engine::Time::SetTimeScale(1.f);
    // Counting starts now: 9 frames of 10 ms make 90 ms, short of 100. Two more bring it to 110
    // ms, one frame beyond the limit, so rounding in the summed frame times cannot decide the
    // result.
    Step(9, 0.01f);
    EXPECT_FALSE(run.IsCompleted());
    Step(2, 0.01f);
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    wait->ms = 0;
    auto zero = wait->Execute({});
    Step();
    EXPECT_TRUE(zero.IsCompletedSuccessfully());
}

TEST_F(FlowTest, ALoopOverAnInstantActionRunsItOncePerFrame) {
    auto loop = Make<Loop>("loop");
    loop->loopAction = MakeProbe("body", "instant");
    CancellationTokenSource source;
    auto run = loop->Execute(source.Token());
    // The first run of the body happens inside Execute. Three frames then add one run each, which
    // makes the 4 expected below.
    EXPECT_EQ(g_runs.size(), 1u);
    Step(3);
    EXPECT_EQ(g_runs.size(), 4u);
    source.Cancel();
    Step();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(g_runs.size(), 4u);  // no repetition starts after the cancel
    EXPECT_TRUE(LoggedError("OperationCanceledException"));

    // A body that takes frames is not delayed further.
    g_runs.clear();
    auto body = MakeProbe("slow", "frames");
    body->frames = 2;
    loop->loopAction = body;
    CancellationTokenSource second;
    auto slow = loop->Execute(second.Token());
    Step(6);
    // The body takes 2 frames, so it starts at frames 0, 2, 4 and 6, which is 4 runs. An extra
    // frame after each run would give starts at 0, 3 and 6, only 3.
    EXPECT_EQ(g_runs.size(), 4u);
    second.Cancel();
    Step();
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
}

TEST_F(FlowTest, CheckActionCompleteRunsItsActionWhenCompletedDiffersFromNot) {
    struct Case {
        bool targetCompleted;
        bool not_;
        bool runs;
    };
    // The four combinations of completed and not_: the action runs in the two where they differ
    // and is skipped in the two where they agree.
    for (const Case c : {Case{true, false, true}, Case{false, false, false},
                         Case{false, true, true}, Case{true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.targetCompleted << c.not_);
        g_runs.clear();
        auto target = MakeProbe("target", "instant");
        if (c.targetCompleted)
            target->Execute({}).Forget();
        // Drops the target's own run from the log, so the size checked below counts executedAction
        // alone.
        g_runs.clear();
        auto check = Make<CheckActionComplete>("check");
        check->completedAction = target;
        check->not_ = c.not_;
        check->executedAction = MakeProbe("run", "instant");
        EXPECT_TRUE(check->Execute({}).IsCompletedSuccessfully());
        EXPECT_EQ(g_runs.size(), c.runs ? 1u : 0u);
    }
    EXPECT_TRUE(Make<CheckActionComplete>("empty")->Execute({}).IsFaulted());
}

// ---- Conditions ------------------------------------------------------------------------------

TEST_F(FlowTest, ConditionsAnswerAtTheMomentTheyAreAsked) {
    auto invert = GameObject::Create("invert")->AddComponent<Invert>();
    auto flag = MakeFlag();
    invert->condition = flag;
    EXPECT_TRUE(invert->Check());
    flag->value = true;
    EXPECT_FALSE(invert->Check());

    auto active = GameObject::Create("active")->AddComponent<IsSceneObjectActive>();
    EXPECT_TRUE(active->Check());  // no objects
    auto parent = GameObject::Create("parent");
    auto child = GameObject::Create("child", &parent->transform());
    auto off = GameObject::Create("off");
    // The child stays active itself while its parent is not, which separates the object's own flag
    // from its state in the hierarchy. The condition goes by the former.
    parent->SetActive(false);
    active->sceneObjects = {Ref<GameObject>(child.get())};
    EXPECT_TRUE(active->Check());  // parents are not considered
    off->SetActive(false);
    // The first object still passes, so the false answer shows that one inactive object is enough
    // to fail the whole list.
    active->sceneObjects.push_back(Ref<GameObject>(off.get()));
    EXPECT_FALSE(active->Check());

    // Boxes keep their default size and differ in x alone: centres 0.5 apart intersect, centres 3
    // apart do not.
    auto boxAt = [](float x) {
        auto go = GameObject::Create("box");
        go->transform().SetPosition({x, 0, 0});
        return go->AddComponent<BoxArea>();
    };
    auto intersect = GameObject::Create("intersect")->AddComponent<IsAreaIntersect>();
    intersect->area1 = boxAt(0);
    intersect->area2 = boxAt(0.5f);
    EXPECT_TRUE(intersect->Check());
    // The box is moved after the first answer and the same condition is asked again, so a result
    // kept from the earlier check would fail here.
    intersect->area2->transform().SetPosition({3, 0, 0});
    EXPECT_FALSE(intersect->Check());
}

}  // namespace
