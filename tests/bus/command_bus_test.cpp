// The command bus: registration, replacement, removal by handler class, unsupported commands,
// handlers of the wrong kind and handler failures, with the exact failure texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bus/Exceptions.h"
#include "bus/actions/CommandBus.h"
#include "engine/reflect/Describe.h"
#include "tests/support/EngineFixture.h"

namespace bus_test {

using engine::Task;
using engine::TaskCompletionSource;
using Tavrin::Actions::Async::Bus::CommandBus;
using Tavrin::Actions::Async::Bus::ICommand;
using Tavrin::Actions::Async::Bus::ICommandHandler;

// Drives CommandBus with small commands and with handlers that write to a shared log or return a
// task the test controls. The bus finds a handler by command type in Execute but by handler class
// in RemoveHandler, and several tests bring those two lookups out of step on purpose. Failures are
// expected inside the returned task, and FailureOf turns them into text. The namespace has a name
// because the expected texts contain it, as in bus_test.JumpHandler.
struct Jump : ICommand {
    explicit Jump(int h = 0) : height(h) {}
    int height;
};
struct Land : ICommand {};

// Records "<name>:<height>" for each jump it handles.
class JumpHandler : public ICommandHandler<Jump> {
  public:
    JumpHandler(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    Task<> Handle(Jump jump) override {
        log_.push_back(name_ + ":" + std::to_string(jump.height));
        return Task<>::CompletedTask();
    }

  private:
    std::string name_;
    // A reference, so the vector must outlive every call to Handle.
    std::vector<std::string>& log_;
};

// Behaves like its base but is a distinct class, so a test can tell a replaced handler from its
// replacement when removing by class.
class OtherJumpHandler : public JumpHandler {
  public:
    using JumpHandler::JumpHandler;
};

// Handles both command types.
class MoveHandler : public ICommandHandler<Jump>, public ICommandHandler<Land> {
  public:
    explicit MoveHandler(std::vector<std::string>& log) : log_(log) {}
    Task<> Handle(Jump jump) override {
        log_.push_back("move-jump:" + std::to_string(jump.height));
        return Task<>::CompletedTask();
    }
    Task<> Handle(Land) override {
        log_.push_back("move-land");
        return Task<>::CompletedTask();
    }

  private:
    std::vector<std::string>& log_;
};

// Used only as a template argument: removal needs a handler class that no bus was ever given.
class NeverRegistered : public ICommandHandler<Land> {
  public:
    Task<> Handle(Land) override { return Task<>::CompletedTask(); }
};

// A handler class and a command described for the reflection registry, under other names.
class DescribedHandler : public ICommandHandler<Land> {
  public:
    Task<> Handle(Land) override { return Task<>::CompletedTask(); }
    // The body is empty because only the name matters: "Game.Handlers" and the class name give
    // Game.Handlers.DescribedHandler in failure texts, not bus_test.DescribedHandler.
    TB_RECORD(DescribedHandler, "Game.Handlers") {}
};
struct Hop : ICommand {
    TB_RECORD(Hop, "Game.Commands") {}
};

// Gives whatever task the test sets, or throws when asked to.
class ScriptedHandler : public ICommandHandler<Land> {
  public:
    Task<> Handle(Land) override {
        // Throws before there is any task to return, so the failed task the caller sees has to
        // come from the bus.
        if (throwAtCall)
            throw std::runtime_error("thrown in Handle");
        return next;
    }
    bool throwAtCall = false;
    // Handle copies this at the call, so a test must set it before Execute. The default is already
    // complete.
    Task<> next = Task<>::CompletedTask();
};

// Exposes the erased registration, which can file a handler under a command it does not handle.
class OpenCommandBus : public CommandBus {
  public:
    using CommandBus::RegisterHandlerCore;
};

// Result() rethrows the exception a failed task holds. If nothing is thrown the answer is "",
// which matches none of the expected texts.
std::string FailureOf(const Task<>& task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class CommandBusTest : public trickbox::testing::EngineTest {
  protected:
    std::shared_ptr<JumpHandler> Jumper(const std::string& name) {
        return std::make_shared<JumpHandler>(name, log);
    }

    CommandBus bus;
    // Declared after bus and so destroyed before it: a handler the bus still holds must not touch
    // the log in its destructor.
    std::vector<std::string> log;
};

TEST_F(CommandBusTest, ExecuteRunsTheOneRegisteredHandlerAndFollowsItsTask) {
    auto scripted = std::make_shared<ScriptedHandler>();
    TaskCompletionSource<> landing;
    scripted->next = landing.Task();
    bus.RegisterHandler<Land>(scripted);
    bus.RegisterHandler<Jump>(Jumper("a"));

    // JumpHandler returns a finished task, so the bus's task is complete on return, with no engine
    // frame stepped.
    EXPECT_TRUE(bus.Execute(Jump(3)).IsCompletedSuccessfully());
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
    Task<> land = bus.Execute(Land{});
    EXPECT_FALSE(land.IsCompleted());
    // Completing the source completes the bus's task at once, which shows that it follows the
    // handler's own task.
    landing.SetResult();
    EXPECT_TRUE(land.IsCompletedSuccessfully());
}

TEST_F(CommandBusTest, ASecondRegistrationReplacesTheFirst) {
    bus.RegisterHandler<Jump>(Jumper("a"));
    bus.RegisterHandler<Jump>(Jumper("b"));
    bus.Execute(Jump(1)).Forget();
    EXPECT_EQ(log, (std::vector<std::string>{"b:1"}));
}

TEST_F(CommandBusTest, AHandlerClassNamesTheCommandItWasLastRegisteredFor) {
    auto mover = std::make_shared<MoveHandler>(log);
    bus.RegisterHandler<Land>(mover);
    // A second object of the same class: the class now points to Jump instead of Land, while the
    // first object stays filed under Land.
    bus.RegisterHandler<Jump>(std::make_shared<MoveHandler>(log));

    bus.RemoveHandler<MoveHandler>();  // removes Jump's handler only
    EXPECT_TRUE(bus.Execute(Jump(1)).IsFaulted());
    bus.Execute(Land{}).Forget();
    EXPECT_EQ(log, (std::vector<std::string>{"move-land"}));
    // Land's handler can no longer be removed by its class.
    EXPECT_THROW(bus.RemoveHandler<MoveHandler>(), Tavrin::ArgumentException);
    bus.Execute(Land{}).Forget();
    EXPECT_EQ(log.size(), 2u);
}

// The replaced handler's class stays registered (its mapping is kept): removing it by class
// takes the mapping away and leaves the replacement, which is of another class, in place.
TEST_F(CommandBusTest, RemovingAReplacedHandlersClassLeavesItsReplacement) {
    bus.RegisterHandler<Jump>(Jumper("old"));
    // The replacement derives from the replaced class, so a removal that also matched base classes
    // would take it away; "new:2" below shows that it stays.
    bus.RegisterHandler<Jump>(std::make_shared<OtherJumpHandler>("new", log));

    EXPECT_NO_THROW(bus.RemoveHandler<JumpHandler>());
    EXPECT_THROW(bus.RemoveHandler<JumpHandler>(), Tavrin::ArgumentException);  // mapping gone
    bus.Execute(Jump(2)).Forget();
    EXPECT_EQ(log, (std::vector<std::string>{"new:2"}));

    bus.RemoveHandler<OtherJumpHandler>();
    EXPECT_TRUE(bus.Execute(Jump(3)).IsFaulted());
}

TEST_F(CommandBusTest, RemovingAClassNeverRegisteredNamesIt) {
    // With one handler registered, the failures below come from the unknown class and not from an
    // empty bus.
    bus.RegisterHandler<Jump>(Jumper("a"));
    // RemoveHandler takes the class as a template argument, which a loop cannot vary, so each case
    // wraps its own call.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { bus.RemoveHandler<NeverRegistered>(); }, "bus_test.NeverRegistered"},
        {[&] { bus.RemoveHandler<DescribedHandler>(); }, "Game.Handlers.DescribedHandler"},
    };
    for (const auto& [remove, name] : cases) {
        SCOPED_TRACE(name);
        try {
            remove();
            // Without this line a removal that returned quietly would pass.
            ADD_FAILURE() << "no ArgumentException";
        } catch (const Tavrin::ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot remove command handler. Handler type was not found " + name);
        }
    }
}

TEST_F(CommandBusTest, ADescribedHandlerClassIsNamedByItsDescription) {
    // The handler interface is a template: its argument keeps the compiler's spelling.
    OpenCommandBus open;
    // The object is a JumpHandler, but the class passed beside it is DescribedHandler. The
    // expected text names the latter, so it comes from the registration and not from the object.
    open.RegisterHandlerCore(Tavrin::Internal::TypeInfo::Of<Hop>(), Jumper("wrong"),
                             Tavrin::Internal::TypeInfo::Of<DescribedHandler>());
    EXPECT_EQ(FailureOf(open.Execute(Hop{})),
              "Cannot cast handler from Game.Handlers.DescribedHandler to "
              "Tavrin.Actions.Async.Bus.ICommandHandler<bus_test.Hop>");
}

TEST_F(CommandBusTest, EveryExecuteFailureFailsTheTaskAndNothingIsThrownAtTheCall) {
    struct Case {
        const char* name;
        std::function<Task<>()> execute;
        std::string failure;
    };
    OpenCommandBus open;
    // Here the class matches the object and only the command is wrong; the mismatch surfaces at
    // Execute, not at registration.
    open.RegisterHandlerCore(Tavrin::Internal::TypeInfo::Of<Land>(), Jumper("wrong"),
                             Tavrin::Internal::TypeInfo::Of<JumpHandler>());
    auto thrower = std::make_shared<ScriptedHandler>();
    thrower->throwAtCall = true;
    // A bus keeps one handler per command, so each Land handler gets a bus of its own.
    CommandBus throwing;
    throwing.RegisterHandler<Land>(thrower);
    auto failing = std::make_shared<ScriptedHandler>();
    TaskCompletionSource<> failed;
    failed.SetException(std::make_exception_ptr(std::runtime_error("handler task failed")));
    failing->next = failed.Task();
    CommandBus failingBus;
    failingBus.RegisterHandler<Land>(failing);

    // The unsupported command is printed by its short name, Jump, while the cast failure gives
    // full names. The lambdas capture by reference, so the buses above must outlive this list.
    const std::vector<Case> cases = {
        {"no handler", [&] { return bus.Execute(Jump(1)); },
         "[Command Bus] Command type is not support: Jump"},
        {"wrong kind", [&] { return open.Execute(Land{}); },
         "Cannot cast handler from bus_test.JumpHandler to "
         "Tavrin.Actions.Async.Bus.ICommandHandler<bus_test.Land>"},
        {"Handle throws", [&] { return throwing.Execute(Land{}); }, "thrown in Handle"},
        {"Handle's task fails", [&] { return failingBus.Execute(Land{}); }, "handler task failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the assertion so that the call itself is checked for throwing and the
        // task can still be examined afterwards.
        Task<> task;
        ASSERT_NO_THROW(task = c.execute());
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(FailureOf(task), c.failure);
    }
    // The loop compares texts only; these two lines pin the exception types that callers can
    // catch.
    EXPECT_THROW(bus.Execute(Jump(1)).Result(), Tavrin::NotSupportedException);
    EXPECT_THROW(open.Execute(Land{}).Result(), Tavrin::InvalidCastException);
    // The misfiled JumpHandler shares this log, so an empty log shows that its Handle was never
    // reached.
    EXPECT_TRUE(log.empty());
}

}  // namespace bus_test
