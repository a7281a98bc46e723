// The component state machine, the id-keyed asset caches and the taggers.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Addressables.h"
#include "engine/content/Asset.h"
#include "engine/content/Content.h"
#include "engine/content/Sprite.h"
#include "engine/core/GameObject.h"
#include "framework/assets/AssetCache.h"
#include "framework/statemachine/StateMachine.h"
#include "framework/taggers/Taggers.h"
#include "tests/framework/FrameworkTest.h"

using engine::GameObject;
using engine::LogType;
using Rook::StateMachine::MachineBehaviour;
using Rook::StateMachine::State;

namespace {

// Exercises three separate helpers on one fixture: a state machine built of components, caches
// that keep assets by id, and taggers. The states write their calls into this list, so a test can
// compare the exact order of exit, enter and execute; MakeMachine empties it so that set-up leaves
// no trace. A requested state change is stored and carried out in the next Step. The cache and
// tagger tests use the fixture for its log and frame loop and build no machine.
std::vector<std::string> g_calls;

class Idle : public State {
  public:
    void Enter() override { g_calls.push_back("enter Idle"); }
    void Execute() override { g_calls.push_back("execute Idle"); }
    void Exit() override { g_calls.push_back("exit Idle"); }
    TB_REFLECT(Idle, "Tests.Machine", State) {}
};

class Walk : public State {
  public:
    bool bounceOnEnter = false;
    void Enter() override {
        g_calls.push_back("enter Walk");
        // Asks for another state while this one is still being entered, to test that the request
        // is not lost when the change under way finishes.
        if (bounceOnEnter)
            machine()->ChangeState<Idle>();
    }
    void Execute() override { g_calls.push_back("execute Walk"); }
    void Exit() override { g_calls.push_back("exit Walk"); }
    TB_REFLECT(Walk, "Tests.Machine", State) {}
};

// Inherits Walk's calls, so it shows up in the list as Walk. Being a subclass, it tells exact
// class checks from those that accept derived states.
class Sprint : public Walk {
  public:
    TB_REFLECT(Sprint, "Tests.Machine", Walk) {}
};

// MakeMachine leaves this state off the object, which gives the tests a state that is missing.
class Unused : public State {
  public:
    TB_REFLECT(Unused, "Tests.Machine", State) {}
};

class StateMachineTest : public trickbox::testing::FrameworkTest {
  protected:
    engine::Ref<MachineBehaviour> MakeMachine(const char* startingClass) {
        auto object = GameObject::Create("Hero");
        // Inactive while it is put together, so that the states are present and the starting state
        // is set before anything wakes.
        object->SetActive(false);
        idle_ = object->AddComponent<Idle>();
        walk_ = object->AddComponent<Walk>();
        run_ = object->AddComponent<Sprint>();
        auto machine = object->AddComponent<MachineBehaviour>();
        machine->SetStartingState(startingClass);
        object->SetActive(true);
        machine->InitializeStateMachine();
        g_calls.clear();
        return machine;
    }
    engine::Ref<Idle> idle_;
    engine::Ref<Walk> walk_;
    engine::Ref<Sprint> run_;
};

// Idle is entered in the first step. Walk and then Sprint are requested while Idle stays current;
// the next step exits Idle and enters Sprint, and the overwritten request for Walk leaves no call.
TEST_F(StateMachineTest, ChangesTakeEffectAtTheNextStep) {
    auto m = MakeMachine("Tests.Machine.Idle");
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "execute Idle"}));
    EXPECT_TRUE(m->IsInDefaultState());
    EXPECT_TRUE(idle_->IsActive());

    g_calls.clear();
    m->ChangeState<Walk>();
    m->ChangeState<Sprint>();  // only the last request counts
    EXPECT_TRUE(m->IsCurrentState<Idle>(false));
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exit Idle", "enter Walk", "execute Walk"}));
    EXPECT_TRUE(m->IsCurrentState<Sprint>(false));
    // With true a derived class matches too, so Sprint counts as Walk; with false the class must
    // be exact.
    EXPECT_TRUE(m->IsCurrentState<Walk>(true));
    EXPECT_FALSE(m->IsCurrentState<Walk>(false));
    EXPECT_TRUE(m->IsPreviousState<Idle>(false));
    EXPECT_TRUE(m->IsPreviousState<State>(true));
    EXPECT_FALSE(m->IsPreviousState<Walk>(true));

    // Going back is a request as well and swaps the two: after the step Idle is current and Sprint
    // previous.
    m->BackToPreviousState();
    Step();
    EXPECT_TRUE(m->IsCurrentState<Idle>(false));
    EXPECT_TRUE(m->IsPreviousState<Walk>(true));
}

// Walk's Enter asks for Idle in the middle of a step. Walk is still current when that step is
// over, and the next one runs exit Walk, enter Idle, execute Idle.
TEST_F(StateMachineTest, AChangeAskedForWhileEnteringIsKept) {
    auto m = MakeMachine("Tests.Machine.Idle");
    Step();
    walk_->bounceOnEnter = true;
    m->ChangeState<Walk>();
    Step();
    EXPECT_TRUE(m->IsCurrentState<Walk>(false));
    g_calls.clear();
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exit Walk", "enter Idle", "execute Idle"}));
    EXPECT_TRUE(m->IsCurrentState<Idle>(false));
}

TEST_F(StateMachineTest, MissingStatesAndTheEmptyStart) {
    auto m = MakeMachine("");
    EXPECT_TRUE(m->IsInEmptyState());
    Step(2);
    EXPECT_TRUE(g_calls.empty());

    // Asking for a state the object lacks logs an error and leaves nothing pending, so the step
    // below keeps the empty state.
    m->ChangeState<Unused>();
    EXPECT_TRUE(log_->Contains(LogType::Error, "Missing state Unused on machine Hero"));
    EXPECT_EQ(m->GetState<Unused>(), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Missing State: Unused"));
    Step();
    EXPECT_TRUE(m->IsInEmptyState());

    EXPECT_TRUE(m->AddState(engine::reflect::TypeOf<Unused>()));  // added to the object
    EXPECT_FALSE(m->AddState(engine::reflect::TypeOf<Unused>()));
    EXPECT_TRUE(m->gameObject().GetComponent<Unused>());
    m->ChangeState<Unused>();
    Step();
    EXPECT_TRUE(m->IsCurrentState<Unused>(false));
}

TEST_F(StateMachineTest, GetMachineOfTheWrongClassFails) {
    auto m = MakeMachine("Tests.Machine.Idle");
    EXPECT_EQ(idle_->GetMachine<MachineBehaviour>(), m.get());
    try {
        idle_->GetMachine<Rook::StateMachine::MachineState>();
        FAIL() << "no failure";
    } catch (const Rook::StateMachine::StateMachineException& e) {
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the text and allows more after it.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Hero.GetMachine() cannot return the type you requested!\tYour machine is "
                      "derived from MachineBehaviour not MachineState!",
                      0),
                  0u);
    }
}

// ---- asset caches ----

class Note : public engine::DataAsset {
  public:
    TB_REFLECT(Note, "Tests.Cache", engine::DataAsset) {}
};

TEST_F(StateMachineTest, ResourceCacheKeepsPermanentEntriesAcrossClear) {
    Rook::Assets::ResourceAssetCache cache;
    auto first = std::make_shared<Note>();
    cache.CacheAsset<Note>("a", first, false);
    // A taken id is refused, not overwritten: the error is logged and the lookup still gives the
    // first note.
    cache.CacheAsset<Note>("a", std::make_shared<Note>(), false);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Duplicate caching id a"));
    EXPECT_EQ(cache.GetCache<Note>("a"), first);
    cache.CacheAsset<Note>("keep", std::make_shared<Note>(), true);

    EXPECT_EQ(cache.GetCache<engine::Sprite>("a"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Cached asset id a expects type of Note but being casted to Sprite"));
    std::shared_ptr<Note> out;
    EXPECT_FALSE(cache.TryGetCache<Note>("nothing", out));
    EXPECT_TRUE(log_->Contains(LogType::Error, "Cached asset does not exist nothing"));

    cache.Clear();
    EXPECT_FALSE(cache.HasCache("a"));
    EXPECT_TRUE(cache.HasCache("keep"));
}

TEST_F(StateMachineTest, AtlasCacheReadsTheExactClassQuietly) {
    Rook::Assets::SpriteAtlasCache cache(std::make_shared<engine::SpriteAtlas>());
    cache.CacheAsset<Note>("n", std::make_shared<Note>(), true);
    cache.CacheAsset<Note>("n", std::make_shared<Note>(), true);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Dupplicate caching id n"));
    log_->Clear();
    EXPECT_NE(cache.GetCache<Note>("n"), nullptr);
    // Note derives from DataAsset, yet asking for the base gives null: the class must be the one
    // it was cached under.
    EXPECT_EQ(cache.GetCache<engine::DataAsset>("n"), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Wrong type of cached asset id n"));
    log_->Clear();
    EXPECT_EQ(cache.GetCache<Note>("absent"), nullptr);
    // A missing id is silent here, while ResourceAssetCache logs an error for it.
    EXPECT_EQ(log_->entries().size(), 0u);
}

TEST_F(StateMachineTest, AsyncCacheKeepsOnlySuccessfulLoadsAndGivesThemBack) {
    engine::content::Reset();
    ASSERT_TRUE(engine::content::Mount(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string()));
    {
        Rook::Assets::ResourceAssetCache cache;
        int set = 0;
        cache.CacheAssetAsync<engine::Sprite>("Square", [&](std::shared_ptr<engine::Sprite> s) {
            set += s ? 1 : 0;
        }, false);
        cache.CacheAssetAsync<engine::Sprite>("Pixel", nullptr, true);
        cache.CacheAssetAsync<engine::Sprite>("NoSuchAddress", nullptr, false);
        EXPECT_EQ(cache.pendingLoads(), 3u);
        EXPECT_EQ(engine::Addressables::activeLoadCount(), 3);
        Step(3);
        EXPECT_EQ(set, 1);
        EXPECT_TRUE(cache.HasCache("Square"));
        EXPECT_TRUE(cache.HasCache("Pixel"));
        EXPECT_FALSE(cache.HasCache("NoSuchAddress"));  // a failed load caches nothing
        EXPECT_EQ(cache.pendingLoads(), 0u);
        // Three loads were started; the failed one has been given back, and the two cached sprites
        // keep theirs as long as they are cached.
        EXPECT_EQ(engine::Addressables::activeLoadCount(), 2);

        cache.Clear();  // the temporary entry gives its load back
        EXPECT_FALSE(cache.HasCache("Square"));
        EXPECT_EQ(engine::Addressables::activeLoadCount(), 1);
    }
    // The cache gives back what it still holds when it goes.
    EXPECT_EQ(engine::Addressables::activeLoadCount(), 0);
    engine::content::Reset();
}

// ---- taggers ----

TEST_F(StateMachineTest, TaggersAnswerTagQueries) {
    Rook::Taggers::Tagger tagger({"x", "y"});
    tagger.AddTag("x");
    EXPECT_EQ(tagger.Tags(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(tagger.HasTags({"x", "y"}));
    EXPECT_FALSE(tagger.HasTags({"x", "z"}));
    EXPECT_TRUE(tagger.HasAnyOfTags({"z", "y"}));
    tagger.RemoveTag("y");
    EXPECT_FALSE(tagger.HasTag("y"));

    auto managerObject = GameObject::Create("tags");
    auto manager = managerObject->AddComponent<Rook::Taggers::MultiTagManager>();
    auto tagged = GameObject::Create("crate");
    // The tagger is added while the object is inactive, so it enters the manager on activation,
    // when the manager already exists. Tags added after that are still found.
    tagged->SetActive(false);
    auto component = tagged->AddComponent<Rook::Taggers::SceneObjectTagger>();
    tagged->SetActive(true);
    component->AddTags({"wood", "heavy"});
    const auto id = tagged->GetInstanceID();
    EXPECT_TRUE(manager->HasTag(id, "wood"));
    EXPECT_TRUE(manager->HasTags(id, {"wood", "heavy"}));
    EXPECT_FALSE(manager->HasTag(id + 1, "wood"));
    manager->AddMultiTag(*component);  // entered already: ignored
    EXPECT_EQ(manager->count(), 1u);
    // Deactivating the object takes it out of the manager, so its tags are no longer found under
    // its id.
    tagged->SetActive(false);
    EXPECT_FALSE(manager->HasTag(id, "wood"));

    Rook::Taggers::TagCategory category{"Food", {"apple", "pear"}};
    // GetTags joins category and tag with a slash, so Food and apple give Food/apple, but HasTag
    // takes the bare tag.
    EXPECT_EQ(category.GetTags(), (std::vector<std::string>{"Food/apple", "Food/pear"}));
    EXPECT_TRUE(category.HasTag("apple"));
    EXPECT_FALSE(category.HasTag("Food/apple"));
}

}  // namespace
