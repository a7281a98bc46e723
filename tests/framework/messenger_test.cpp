// The messenger: signature checks and their messages, scene and permanent tables, snapshot
// broadcasts, removal by identity, and clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/messaging/Messenger.h"
#include "tests/framework/FrameworkTest.h"

using engine::LogType;
using Rook::EventSystem::Callback;
using Rook::EventSystem::Messenger;

namespace {

// Shared by the listeners of all tests. It is global so that lambdas without captures and Listener
// methods can write to it; MessengerTest::SetUp empties it before each test.
std::vector<std::string> g_calls;

class Listener : public engine::Behaviour {
  public:
    // The entry starts with the object's name, so a call on "map" is recorded as "map.complete"
    // and shows which target was reached.
    void OnComplete() { g_calls.push_back(name() + ".complete"); }
    void OnLevel(int level) { g_calls.push_back(name() + ".level" + std::to_string(level)); }
};

class MessengerTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_calls.clear();
    }
    // The text is captured by value, so the callback may outlive this call. Each call makes a
    // separate listener: two Notes with equal text are not interchangeable for RemoveListener, so
    // keep the Callback if it has to be removed later.
    static Callback<> Note(std::string what) {
        return Callback<>([what] { g_calls.push_back(what); });
    }
};

TEST_F(MessengerTest, ANameNobodyListensToIsBroadcastIntoNothing) {
    EXPECT_NO_THROW(Messenger::Broadcast("rate"));
    EXPECT_NO_THROW(Messenger::Broadcast("srccur", 5.f));
    // Having no listeners is a normal state, with or without arguments: it neither throws nor
    // logs.
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(MessengerTest, AddingAnotherSignatureToTheSameTableIsRefused) {
    Messenger::AddListener("lvcoml", Note("scene"));
    // The exception is caught by hand because its text is checked too. The message gives int as
    // "int32", the spelling used for signatures in these texts.
    try {
        Messenger::AddListener<int>("lvcoml", Callback<int>([](int) {}));
        FAIL() << "expected ListenerException";
    } catch (const Messenger::ListenerException& e) {
        EXPECT_STREQ(e.what(),
                     "Attempting to add listener with inconsistent signature for event type "
                     "lvcoml. Current listeners have type Callback and listener being added has "
                     "type Callback<int32>");
    }
    // The other table is independent.
    Messenger::AddListener<int>("lvcoml", Callback<int>([](int) { g_calls.push_back("perm"); }),
                                true);
    Messenger::AddListener("lvcoml", Note("scene2"));  // the scene entry was kept as it was
    // The scene table matches and runs both its listeners. Then the permanent table, which holds
    // an int listener, refuses the empty signature, so the exception comes after "scene" and
    // "scene2" were recorded.
    EXPECT_THROW(Messenger::Broadcast("lvcoml"), Messenger::BroadcastException);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"scene", "scene2"}));
}

// A plain function pointer is enough because the lambdas in the table capture nothing.
struct BroadcastCase {
    const char* name;
    void (*broadcast)();
};

// Signatures must match exactly, with no numeric conversion: 1.f and 1u are refused although C++
// would convert either to int. The argument count has to match as well.
TEST_F(MessengerTest, ABroadcastOfAnotherSignatureIsRefused) {
    const BroadcastCase cases[] = {
        {"no argument", [] { Messenger::Broadcast("playlv"); }},
        {"a float", [] { Messenger::Broadcast("playlv", 1.f); }},
        {"an unsigned", [] { Messenger::Broadcast("playlv", 1u); }},
        {"two ints", [] { Messenger::Broadcast("playlv", 1, 2); }},
    };
    Messenger::AddListener<int>("playlv", Callback<int>([](int) { g_calls.push_back("int"); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.broadcast();
            ADD_FAILURE() << "expected BroadcastException";
        } catch (const Messenger::BroadcastException& e) {
            EXPECT_STREQ(e.what(),
                         "Broadcasting message \"playlv\" but listeners have a different "
                         "signature than the broadcaster.");
        }
    }
    EXPECT_TRUE(g_calls.empty());
    // The refused broadcasts left the listener in place, so the right signature still reaches it.
    Messenger::Broadcast("playlv", 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"int"}));
}

TEST_F(MessengerTest, ArgumentsOfEveryArityArriveUnchanged) {
    std::string got;
    Messenger::AddListener<int, float, std::string, bool, long long>(
        "five", Callback<int, float, std::string, bool, long long>(
                    [&](int a, float b, std::string c, bool d, long long e) {
                        got = fmt::format("{} {} {} {} {}", a, b, c, d, e);
                    }));
    // The literal "three" is accepted for a std::string parameter, unlike the numeric mismatches
    // refused in the test above. 5LL needs its suffix, since a plain 5 would be an int and not a
    // long long.
    Messenger::Broadcast("five", 1, 2.5f, "three", true, 5LL);
    EXPECT_EQ(got, "1 2.5 three true 5");
}

TEST_F(MessengerTest, SceneListenersRunBeforePermanentOnesEachInOrderOfAddition) {
    // Permanent and scene listeners are added alternately, so a single list in order of addition
    // would give perm1 first and fail the check.
    Messenger::AddListener("lvcoml", Note("perm1"), true);
    Messenger::AddListener("lvcoml", Note("scene1"));
    Messenger::AddListener("lvcoml", Note("perm2"), true);
    Messenger::AddListener("lvcoml", Note("scene2"));
    Messenger::Broadcast("lvcoml");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"scene1", "scene2", "perm1", "perm2"}));
}

TEST_F(MessengerTest, AFailureInTheSceneTableStopsTheBroadcast) {
    Messenger::AddListener("lvcoml", Callback<>([] { throw std::runtime_error("boom"); }));
    Messenger::AddListener("lvcoml", Note("scene after"));
    Messenger::AddListener("lvcoml", Note("perm"), true);
    // The listener's own exception reaches the broadcaster unchanged. It ends the whole broadcast,
    // so neither the later scene listener nor the permanent one runs.
    EXPECT_THROW(Messenger::Broadcast("lvcoml"), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());

    // A scene table of the wrong signature also keeps the permanent listeners from running.
    Messenger::Cleanup(false);
    // The name can take another signature here because Cleanup(false) emptied the scene table.
    // "perm" is still registered and would match the broadcast, but the scene table is checked
    // first and throws.
    Messenger::AddListener<int>("lvcoml", Callback<int>([](int) {}));
    EXPECT_THROW(Messenger::Broadcast("lvcoml"), Messenger::BroadcastException);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MessengerTest, CleanupKeepsPermanentListenersUnlessAsked) {
    Messenger::AddListener("hint", Note("scene"));
    Messenger::AddListener("hint", Note("perm"), true);
    Messenger::Cleanup(false);
    Messenger::Broadcast("hint");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"perm"}));

    Messenger::Cleanup(true);
    Messenger::Broadcast("hint");
    // The count stays at the one call recorded before, so the permanent listener is gone as well.
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MessengerTest, MemberListenersAreTheSameListenerWhateverCallbackCarriesThem) {
    auto go = engine::GameObject::Create("map");
    auto listener = go->AddComponent<Listener>();
    listener->SetName("map");
    // The same object and method are registered twice, once as a pointer pair and once through a
    // Callback built from braces. Additions are not merged, so one broadcast makes two calls.
    Messenger::AddListener("playlv", listener.get(), &Listener::OnLevel);
    Messenger::AddListener<int>("playlv", {listener.get(), &Listener::OnLevel});
    Messenger::Broadcast("playlv", 4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"map.level4", "map.level4"}));

    g_calls.clear();
    // This Callback is built anew, yet it matches because member listeners are compared by target
    // and method. It takes away one of the two registrations, leaving a single call for level 5.
    Messenger::RemoveListener<int>("playlv", Callback<int>(listener.get(), &Listener::OnLevel));
    Messenger::Broadcast("playlv", 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"map.level5"}));

    // Another member of the same target is another listener: nothing is removed.
    Messenger::AddListener("lvcoml", listener.get(), &Listener::OnComplete);
    // The first removal takes the last registration and drops the name with it, so the second
    // finds no such event and only logs. The "lvcoml" entry of the same object is untouched.
    Messenger::RemoveListener("playlv", listener.get(), &Listener::OnLevel);
    Messenger::RemoveListener("playlv", listener.get(), &Listener::OnLevel);
    EXPECT_TRUE(log_->Contains(LogType::Info,
                               "Attempting to remove listener for type \"playlv\" but Messenger "
                               "doesn't know about this event type."));
    g_calls.clear();
    Messenger::Broadcast("playlv", 6);
    Messenger::Broadcast("lvcoml");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"map.complete"}));
}

TEST_F(MessengerTest, ALambdaIsRemovedOnlyThroughItsOwnCallback) {
    std::string text = "lambda";
    auto lambda = [text] { g_calls.push_back(text); };
    // A lambda cannot be compared with another, so identity lies in the Callback. The messenger's
    // copy of `kept` still counts as the same listener, while a Callback newly made from the same
    // lambda does not.
    Callback<> kept(lambda);
    Messenger::AddListener("skip", kept);
    Messenger::RemoveListener("skip", Callback<>(lambda));  // another callback: not the listener
    Messenger::Broadcast("skip");
    Messenger::RemoveListener("skip", kept);
    Messenger::Broadcast("skip");
    // One entry means that the first broadcast still reached the listener after the failed
    // removal, and the second did not after the real one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lambda"}));
}

TEST_F(MessengerTest, RemovalProblemsAreLoggedAndChangeNothing) {
    Messenger::AddListener<int>("playlv", Callback<int>([](int) { g_calls.push_back("kept"); }));
    // Unlike AddListener, which throws on a signature mismatch, RemoveListener writes an Info
    // entry and returns.
    Messenger::RemoveListener("playlv", Note("other arity"));
    EXPECT_TRUE(log_->Contains(
        LogType::Info,
        "Attempting to remove listener with inconsistent signature for event type playlv. "
        "Current listeners have type Callback<int32> and listener being removed has type "
        "Callback"));
    Messenger::Broadcast("playlv", 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kept"}));

    // A null handler leaves an entry with no listener: broadcasts report it, removal drops it.
    Messenger::AddListener("stplay", Callback<>());
    EXPECT_THROW(Messenger::Broadcast("stplay"), Messenger::BroadcastException);
    // The listener passed here matches nothing; with a null entry, removal clears the name
    // whatever callback of that signature is given. After that the broadcast finds no listeners
    // and is quiet again.
    Messenger::RemoveListener("stplay", Note("any"));
    EXPECT_TRUE(log_->Contains(LogType::Info,
                               "Attempting to remove listener with for event type \"stplay\" but "
                               "current listener is null."));
    EXPECT_NO_THROW(Messenger::Broadcast("stplay"));
}

TEST_F(MessengerTest, TheSameListenerAddedTwiceIsRemovedOneRegistrationAtATime) {
    // Both additions copy one Callback, so they share an identity, and each RemoveListener takes
    // off a single registration: two calls at first, then one more, three in all.
    Callback<> twice = Note("twice");
    Messenger::AddListener("gotomap", twice);
    Messenger::AddListener("gotomap", twice);
    Messenger::Broadcast("gotomap");
    EXPECT_EQ(g_calls.size(), 2u);

    Messenger::RemoveListener("gotomap", twice);
    Messenger::Broadcast("gotomap");
    EXPECT_EQ(g_calls.size(), 3u);

    Messenger::RemoveListener("gotomap", twice);  // the last one: the name is dropped
    Messenger::AddListener<int>("gotomap", Callback<int>([](int) {}));  // so any signature fits
    EXPECT_NO_THROW(Messenger::Broadcast("gotomap", 1));
}

TEST_F(MessengerTest, EachTableIsTakenWhenItsTurnComes) {
    // Declared before it is assigned, so that the lambda can capture it by reference and remove
    // itself through the very Callback that was registered.
    Callback<> self;
    self = Callback<>([&] {
        g_calls.push_back("self");
        Messenger::RemoveListener("lvcoml", self);
        Messenger::AddListener("lvcoml", Note("added to scene"));
        Messenger::AddListener("lvcoml", Note("added to permanent"), true);
    });
    Messenger::AddListener("lvcoml", self);
    Messenger::AddListener("lvcoml", self);
    // The scene table is copied as [self, self]. The first call removes one registration and the
    // second the other, but both still run from the copy. Each call also adds one scene and one
    // permanent listener, leaving two of each.
    Messenger::Broadcast("lvcoml");
    // Both registrations ran; the scene listener added meanwhile waits for the next broadcast,
    // the permanent ones (added before the permanent table's turn) ran in this one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self", "self", "added to permanent",
                                                 "added to permanent"}));

    g_calls.clear();
    // No "self" is left to add more, so this broadcast runs just the two scene and two permanent
    // listeners from before.
    Messenger::Broadcast("lvcoml");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"added to scene", "added to scene",
                                                 "added to permanent", "added to permanent"}));
}

TEST_F(MessengerTest, AMemberListenerWhoseObjectIsGoneIsSkipped) {
    auto go = engine::GameObject::Create("gone");
    auto listener = go->AddComponent<Listener>();
    Messenger::AddListener("lvcoml", listener.get(), &Listener::OnComplete);
    // Destruction happens at once, without a Step, and nothing removes the listener first, so its
    // entry is still in the table when the broadcast runs.
    engine::Object::DestroyImmediate(go.get());
    // The component's memory went with its object: the call is skipped, not made into freed
    // memory.
    EXPECT_NO_THROW(Messenger::Broadcast("lvcoml"));
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
