// Templates: reading, instantiating into independent copies, cloning live objects, placement,
// wake order, designer-bound events from content, and scenes built from the catalogue.
#include <gtest/gtest.h>

#include "engine/content/Addressables.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "tests/engine/content_fixture.h"

using namespace engine;
using content_test::ContentTest;
using content_test::Counter;
using content_test::Door;

namespace {

// Loads JSON-described object templates and scenes through the content catalogue and checks the
// live objects that come out. The fixture loads the door template before each of its tests; a test
// then instantiates it, changes one copy and compares that copy with a second copy, the template
// or a clone of the live object. References are compared by address, since an object equal in
// value but belonging to another tree would be the wrong target. Child resolves slash-separated
// paths and throws on a missing one, so a wrong path fails the test instead of dereferencing null.
// The last two tests load whole scenes by name and use the base fixture without the door.
GameObject& Child(GameObject& go, const char* path) {
    Transform* t = go.transform().Find(path);
    if (t == nullptr)
        throw std::runtime_error(std::string("no child ") + path);
    return t->gameObject();
}

class ContentTemplateTest : public ContentTest {
  protected:
    // The base SetUp runs first, because the load and the log used in the assertion rely on what
    // it prepares. A fatal assertion in SetUp makes gtest skip the test body, so the tests may
    // dereference door without checking it.
    void SetUp() override {
        ContentTest::SetUp();
        door = Resources::Load<ObjectTemplate>("Templates/Door");
        ASSERT_TRUE(door) << log_->Dump();
    }
    std::shared_ptr<ObjectTemplate> door;
};

TEST_F(ContentTemplateTest, TwoCopiesAreIndependentAndPointIntoThemselves) {
    auto a = Instantiate(*door);
    auto b = Instantiate(*door);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);

    // Each reference is looked up again from the copy at hand, so a field still aimed at the
    // template or at the other copy fails here even though the names match.
    for (auto* copy : {a.get(), b.get()}) {
        auto d = copy->GetComponent<Door>();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->code, 7);
        EXPECT_EQ(d->label, "front");
        EXPECT_EQ(d->mode, content_test::Mode::Spin);
        EXPECT_EQ(d->hinge.get(), &Child(*copy, "Hinge").transform());
        // The door refers to its own component, so the copy has to map a reference back to the
        // very object that holds it.
        EXPECT_EQ(d->partner, d);
        EXPECT_EQ(d->panel.get(), &Child(*copy, "Panel"));
        EXPECT_EQ(d->counter, Child(*copy, "Panel").GetComponent<Counter>());
        ASSERT_EQ(d->onOpen.GetPersistentEventCount(), 2);
        // The targets of designer-bound calls are remapped like fields: the first is a component
        // on Panel, the second the Panel object itself.
        EXPECT_EQ(d->onOpen.GetPersistentTarget(0), Child(*copy, "Panel").GetComponent<Counter>());
        EXPECT_EQ(d->onOpen.GetPersistentTarget(1).get(), &Child(*copy, "Panel"));
    }
    // Assets are shared, not copied.
    auto da = a->GetComponent<Door>();
    auto db = b->GetComponent<Door>();
    ASSERT_TRUE(da->icon);
    EXPECT_EQ(da->icon.get(), db->icon.get());
    EXPECT_EQ(da->icon.address(), "Icons[star]");

    // Changing one copy leaves the other and the template alone.
    da->code = 99;
    // Opening runs both persistent calls. The first takes this copy's counter from 1 to 3 and the
    // second activates its Panel; the other copy must still read 1 with its Panel inactive.
    da->Open();
    EXPECT_EQ(da->counter->hits, 3);
    EXPECT_TRUE(Child(*a, "Panel").activeSelf());
    EXPECT_EQ(db->code, 7);
    EXPECT_EQ(db->counter->hits, 1);
    EXPECT_FALSE(Child(*b, "Panel").activeSelf());
    EXPECT_EQ(door->root().GetComponent<Door>()->code, 7);
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(ContentTemplateTest, CopiesKeepNamesFlagsAndTransforms) {
    auto a = Instantiate(*door);
    EXPECT_EQ(a->name(), "Door");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->tag(), "Exit");
    EXPECT_EQ(a->transform().localScale(), (Vec3{2.f, 2.f, 1.f}));
    EXPECT_NEAR(a->transform().localEulerAngles().z, 90.f, 1e-3f);
    EXPECT_FALSE(Child(*a, "Panel").activeSelf());
    // The component's own enabled flag is copied apart from the active state of its object. Panel
    // is inactive as well, so enabled() has to report the flag alone for this check to mean
    // anything.
    EXPECT_FALSE(Child(*a, "Panel/Knob").GetComponent<Counter>()->enabled());
    EXPECT_EQ(Child(*a, "Hinge").transform().localPosition(), (Vec3{0.5f, 0.f, 0.f}));
}

TEST_F(ContentTemplateTest, AwakeRunsDepthFirstForActiveObjectsAfterEveryFieldIsSet) {
    // The trace is read straight after Instantiate with no frame stepped, so Awake has to run
    // inside the call itself. Door comes before Hinge because a parent wakes before its children.
    auto a = Instantiate(*door);
    // Panel is inactive: neither it nor its child wakes.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Door.Door.Awake", "Hinge.Counter.Awake"}));
    EXPECT_TRUE(a->GetComponent<Door>()->referencesSetAtAwake);
    // Activating Panel wakes the part of the tree that was held back, parent first. Knob's counter
    // is disabled but still gets Awake, since waking depends on the object being active and not on
    // the component being enabled.
    Child(*a, "Panel").SetActive(true);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"Panel.Counter.Awake", "Knob.Counter.Awake"}));
    // The template itself never wakes.
    EXPECT_FALSE(door->root().GetComponent<Door>()->awoken());
}

TEST_F(ContentTemplateTest, CloningALiveObjectCopiesItsCurrentValuesButNotCodeListeners) {
    auto a = Instantiate(*door);
    auto da = a->GetComponent<Door>();
    da->code = 42;
    da->label = "changed";
    // The counter sits on Panel, below the cloned root, so its live value of 10 has to travel with
    // the tree and not be read again from the template, where it is 1.
    da->counter->hits = 10;
    // A listener added from code belongs to this one event object. After the clone the original
    // still counts 1 and the copy 0, while both persistent calls are carried over.
    da->onOpen.AddListener([] {});
    Child(*a, "Panel").SetActive(true);

    auto c = Instantiate(*a);
    auto dc = c->GetComponent<Door>();
    EXPECT_EQ(dc->code, 42);
    EXPECT_EQ(dc->label, "changed");
    EXPECT_EQ(dc->counter->hits, 10);
    EXPECT_TRUE(Child(*c, "Panel").activeSelf());
    EXPECT_EQ(dc->counter, Child(*c, "Panel").GetComponent<Counter>());
    EXPECT_EQ(dc->partner, dc);
    EXPECT_EQ(dc->onOpen.GetPersistentEventCount(), 2);
    EXPECT_EQ(dc->onOpen.listenerCount(), 0u);
    EXPECT_EQ(da->onOpen.listenerCount(), 1u);
}

// The counter lives on a separate root, so the clone has no counterpart to map it to and must keep
// the same target. Mapping it to null would silently cut links to shared scene objects.
TEST_F(ContentTemplateTest, ReferencesOutsideTheCopiedTreeStayOnTheOriginalTarget) {
    auto outside = GameObject::Create("Outside");
    auto counter = outside->AddComponent<Counter>();
    auto a = Instantiate(*door);
    a->GetComponent<Door>()->counter = counter;
    auto c = Instantiate(*a);
    EXPECT_EQ(c->GetComponent<Door>()->counter, counter);
}

// References held deeper than a plain field: in lists, in records (alone and in lists of
// records), in a base class's fields and behind accessors.
struct Link {
    // TB_RECORD lists the fields by name, and copying relies on that list to find the references
    // inside a plain struct that is neither an object nor a component.
    std::string name;
    Ref<GameObject> to;
    std::vector<Ref<Transform>> along;
    TB_RECORD(Link, "Tests") {
        type.Field("name", &Link::name).Field("to", &Link::to).Field("along", &Link::along);
    }
};

class LinkBase : public Behaviour {
  public:
    // Declared and reflected in the base class, so a copy of a Linker finds it only by also
    // walking the fields of the parent type.
    Ref<Transform> anchor;
    TB_REFLECT(LinkBase, "Tests", Behaviour) { type.Field("anchor", &LinkBase::anchor); }
};

class Linker : public LinkBase {
  public:
    std::vector<Ref<Transform>> stops;
    std::vector<int> weights;
    Link main;
    std::vector<Link> extra;
    Ref<GameObject> Target() const { return target_; }
    void SetTarget(Ref<GameObject> t) { target_ = std::move(t); }
    // Reflection names LinkBase as the parent, which brings in the anchor. The private target_ is
    // exposed as a property, so a copy reads it through Target and writes the remapped reference
    // through SetTarget.
    TB_REFLECT(Linker, "Tests", LinkBase) {
        type.Field("stops", &Linker::stops)
            .Field("weights", &Linker::weights)
            .Field("main", &Linker::main)
            .Field("extra", &Linker::extra)
            .Property("target", &Linker::Target, &Linker::SetTarget);
    }

  private:
    Ref<GameObject> target_;
};

TEST_F(ContentTemplateTest, NestedReferencesPointIntoTheCopyAndOutsideOnesStay) {
    auto outside = GameObject::Create("Outside");
    auto live = GameObject::Create("Root");
    auto a = GameObject::Create("A", &live->transform());
    auto b = GameObject::Create("B", &a->transform());
    auto linker = live->AddComponent<Linker>();
    linker->anchor = &b->transform();
    // The list mixes a child, an outside object, a null and a grandchild. The copy must keep all
    // four places: dropping the null would shift the last entry from index 3 to 2.
    linker->stops = {&a->transform(), &outside->transform(), nullptr, &b->transform()};
    linker->weights = {3, 1, 2};
    // The record refers to the root's own transform as well as to an outside one, so a single list
    // has to be remapped entry by entry.
    linker->main = Link{"main", b, {&live->transform(), &outside->transform()}};
    // The two records differ on purpose: x points outside but runs along an inside transform,
    // while y points inside and has an empty list that must stay empty.
    linker->extra = {Link{"x", outside, {&a->transform()}}, Link{"y", a, {}}};
    linker->SetTarget(b);

    auto copy = Instantiate(*live);
    ASSERT_TRUE(copy);
    auto c = copy->GetComponent<Linker>();
    ASSERT_TRUE(c);
    GameObject& ca = Child(*copy, "A");
    GameObject& cb = Child(*copy, "A/B");
    EXPECT_EQ(c->anchor.get(), &cb.transform());
    ASSERT_EQ(c->stops.size(), 4u);
    EXPECT_EQ(c->stops[0].get(), &ca.transform());
    EXPECT_EQ(c->stops[1].get(), &outside->transform());
    EXPECT_FALSE(c->stops[2]);
    EXPECT_EQ(c->stops[3].get(), &cb.transform());
    EXPECT_EQ(c->weights, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(c->main.name, "main");
    EXPECT_EQ(c->main.to.get(), &cb);
    ASSERT_EQ(c->main.along.size(), 2u);
    EXPECT_EQ(c->main.along[0].get(), &copy->transform());
    EXPECT_EQ(c->main.along[1].get(), &outside->transform());
    ASSERT_EQ(c->extra.size(), 2u);
    EXPECT_EQ(c->extra[0].name, "x");
    EXPECT_EQ(c->extra[0].to, outside);
    ASSERT_EQ(c->extra[0].along.size(), 1u);
    EXPECT_EQ(c->extra[0].along[0].get(), &ca.transform());
    EXPECT_EQ(c->extra[1].to.get(), &ca);
    EXPECT_TRUE(c->extra[1].along.empty());
    EXPECT_EQ(c->Target().get(), &cb);
    // The original is untouched.
    EXPECT_EQ(linker->main.to, b);
    EXPECT_EQ(linker->stops[0].get(), &a->transform());
    EXPECT_EQ(log_->Count(LogType::Error), 0u) << log_->Dump();
}

TEST_F(ContentTemplateTest, PlacesCopiesInTheWorldOrUnderAParent) {
    auto parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    auto q = Quaternion::Euler(0.f, 0.f, 45.f);

    // A position and rotation passed with a parent are world values. The parent stands at x 10, so
    // the copy gets local x -9 in order to appear at world x 1.
    auto posed = Instantiate(*door, Vec3{1.f, 1.f, 0.f}, q, &parent->transform());
    EXPECT_EQ(posed->transform().parent(), &parent->transform());
    EXPECT_NEAR(posed->transform().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(posed->transform().eulerAngles().z, 45.f, 1e-3f);

    // With just a parent, the template's local position (1, 2, 0) is kept as local, so the
    // parent's x of 10 moves the copy to world x 11.
    auto local = Instantiate(*door, &parent->transform());
    EXPECT_EQ(local->transform().localPosition(), (Vec3{1.f, 2.f, 0.f}));
    EXPECT_NEAR(local->transform().position().x, 11.f, 1e-4f);

    auto root = Instantiate(*local);  // keeps the original's world position, at the scene root
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_NEAR(root->transform().position().x, 11.f, 1e-4f);
}

TEST_F(ContentTemplateTest, InstantiatingAComponentGivesTheCopysCounterpart) {
    auto a = Instantiate(*door);
    auto counter = Child(*a, "Hinge").GetComponent<Counter>();
    // Cloning a component clones the game object that carries it and returns the matching
    // component of the new object. Hinge had a parent, but the copy goes to the scene root because
    // no parent was passed.
    auto copy = Instantiate(*counter);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, counter);
    EXPECT_EQ(copy->gameObject().name(), "Hinge");
    EXPECT_EQ(copy->transform().parent(), nullptr);
}

TEST_F(ContentTemplateTest, PersistentCallsSurviveRemoveAllListeners) {
    auto a = Instantiate(*door);
    auto d = a->GetComponent<Door>();
    std::vector<int> order;
    // The listener records the hit count at the time it runs. It reads 3, not 1, because the
    // persistent calls had already raised the counter.
    d->onOpen.AddListener([&] { order.push_back(d->counter->hits); });
    d->Open();
    EXPECT_EQ(order, (std::vector<int>{3}));  // persistent calls ran first
    // This drops the code listener but not the two persistent calls. The second Open therefore
    // leaves order at one entry and still takes the counter from 3 to 5.
    d->onOpen.RemoveAllListeners();
    d->Open();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(d->counter->hits, 5);
}

TEST_F(ContentTemplateTest, AnAssetReferenceCycleIsAnErrorNotARecursion) {
    auto handle = Addressables::LoadAssetAsync<ObjectTemplate>("LoopA");
    // The load is asynchronous, so a frame has to pass before the status can be read. The cycle
    // must end as a failed handle with one logged error, not as endless loading.
    Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(handle.errorMessage().find("refers back to itself"), std::string::npos)
        << handle.errorMessage();
    EXPECT_EQ(log_->Count(LogType::Error), 1u);
}

TEST_F(ContentTest, ScenesLoadByNameFromTheCatalogue) {
    ASSERT_TRUE(SceneManager::HasScene("Hall"));
    ASSERT_TRUE(SceneManager::LoadScene("Hall"));
    Scene& scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "Hall");
    auto roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "Lamp");
    auto door = roots[1]->GetComponent<Door>();
    ASSERT_TRUE(door);
    // The door is the second root and its counter sits on the first, so references in a scene
    // resolve over the whole file and not within one root's tree.
    EXPECT_EQ(door->counter, roots[0]->GetComponent<Counter>());  // across roots
    EXPECT_EQ(door->counter->hits, 3);
    EXPECT_TRUE(door->awoken());
}

TEST_F(ContentTest, AMalformedSceneLeavesTheSceneEmptyWithOneError) {
    // The call still returns true, because the scene is known by name; the failure shows in the
    // log. The bad field is in the second root, yet the first must not be left behind either.
    ASSERT_TRUE(SceneManager::LoadScene("BrokenHall"));
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_TRUE(trace.empty());  // nothing woke
    ASSERT_EQ(log_->Count(LogType::Error), 1u);
    EXPECT_TRUE(log_->Contains(
        "broken_hall.json: $.roots[1].components[0].fields.counter: expected a path to an "
        "object of this file"))
        << log_->Dump();
}

}  // namespace
