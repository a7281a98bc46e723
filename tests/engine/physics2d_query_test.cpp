// Physics2D queries over the scene's colliders, and the layer table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Places square colliders in a scene and checks which of them the Physics2D queries return, in
// which order and under which filters. Flat rays travel in x and y, while 3-D rays cross the plane
// of a collider at its z, so the tests place boxes by depth as well. Colliders are told apart by
// the name of their object, with "nothing" standing for a miss. The layer names and the trigger
// setting are shared by all queries, and the last test checks that a new engine resets them.
class QueryTest : public EngineTest {
  protected:
    // The size is the full side: a box of size 1 at x = 3 has its faces at 2.5 and 3.5.
    Ref<BoxCollider2D> Box(const char* name, Vec3 position, float size = 1.f) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto box = go->AddComponent<BoxCollider2D>();
        box->SetSize({size, size});
        return box;
    }
    // A hit converts to false when nothing was met, and this is tested first because such a hit
    // has no collider to take a name from.
    static std::string NameOf(const RaycastHit2D& hit) {
        return hit ? hit.collider->gameObject().name() : "nothing";
    }
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderWithPointNormalAndDistance) {
    auto near = Box("near", {3, 0, 0});
    Box("far", {6, 0, 0});
    // The distance is in world units: 3 less the half size 0.5 gives 2.5, although the direction
    // passed in has length 2.
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});  // direction is normalised
    ASSERT_EQ(NameOf(hit), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.f, 1e-5f);

    // RaycastAll goes on past the first hit and sorts by distance.
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[0]), "near");
    EXPECT_EQ(NameOf(all[1]), "far");

    // The near face is at 2.5, so a ray of length 2.4 ends just before it.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));        // no direction
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));       // the other way

    // The start lies inside the near box, which spans 2.5 to 3.5 in x. Such a ray hits that box at
    // distance 0 rather than passing through to the far one.
    const RaycastHit2D inside = Physics2D::Raycast({3.2f, 0.1f}, {1, 0});
    EXPECT_EQ(NameOf(inside), "near");
    EXPECT_FLOAT_EQ(inside.distance, 0.f);
}

TEST_F(QueryTest, QueriesSkipOtherLayersDisabledCollidersInactiveObjectsAndMaybeTriggers) {
    struct Case {
        const char* name;
        // Changes only the near box. When the change hides it from the query, the far box behind
        // it must be found instead.
        void (*setup)(BoxCollider2D& nearBox);
        // One bit for each layer: 1 << 8 asks for layer 8 alone, and its complement for every
        // layer but 8.
        std::int32_t mask;
        bool hitTriggers;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing changed", [](BoxCollider2D&) {}, Physics2D::DefaultRaycastLayers, true, "near"},
        {"near on a masked-out layer", [](BoxCollider2D& b) { b.gameObject().SetLayer(8); },
         ~(1 << 8), true, "far"},
        {"near on the layer asked for", [](BoxCollider2D& b) { b.gameObject().SetLayer(8); },
         1 << 8, true, "near"},
        {"near ignores raycasts",
         [](BoxCollider2D& b) { b.gameObject().SetLayer(Physics2D::IgnoreRaycastLayer); },
         Physics2D::DefaultRaycastLayers, true, "far"},
        {"near disabled", [](BoxCollider2D& b) { b.SetEnabled(false); },
         Physics2D::DefaultRaycastLayers, true, "far"},
        {"near inactive", [](BoxCollider2D& b) { b.gameObject().SetActive(false); },
         Physics2D::DefaultRaycastLayers, true, "far"},
        {"near a trigger, triggers hit", [](BoxCollider2D& b) { b.SetIsTrigger(true); },
         Physics2D::DefaultRaycastLayers, true, "near"},
        {"near a trigger, triggers skipped", [](BoxCollider2D& b) { b.SetIsTrigger(true); },
         Physics2D::DefaultRaycastLayers, false, "far"},
    };
    for (const auto& c : cases) {
        // At z = -1 this box is crossed by the 3-D ray before the one at z = 0, while the flat ray
        // ignores the difference in depth.
        auto nearBox = Box("near", {3, 0, -1});
        auto farBox = Box("far", {6, 0, 0});
        c.setup(*nearBox);
        // The setting outlasts a case, so each case sets it again.
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, c.mask)),
                  c.expected)
            << c.name;
        // The same filter for the 3-D ray and the point test (the near box is nearer in z).
        Box("far-front", {3, 0, 0});
        const Ray down({3, 0, -10}, {0, 0, 1});
        const std::string viaRay = NameOf(Physics2D::GetRayIntersection(down, 100.f, c.mask));
        // The 3-D ray runs along x = 3 and cannot meet the far box at x = 6, so where the flat ray
        // falls back to "far", this one falls back to "far-front".
        EXPECT_EQ(viaRay, std::string(c.expected) == "near" ? "near" : "far-front") << c.name;
        Object::DestroyImmediate(&nearBox->gameObject());
        Object::DestroyImmediate(&farBox->gameObject());
        // No Ref was kept to this box, so it is found by its name. If it stayed, it would be in
        // the way of the next case's flat ray.
        Object::DestroyImmediate(GameObject::Find("far-front").get());
    }
}

TEST_F(QueryTest, GetRayIntersectionTakesTheFirstPlaneCrossedInsideAnOutline) {
    // The back box is made first, so being found first can only come from depth and not from the
    // order of creation.
    Box("back", {0, 0, 5}, 4);
    Box("front", {0, 0, 1}, 1);
    const Ray ray({0, 0, -10}, {0, 0, 1});
    const RaycastHit2D hit = Physics2D::GetRayIntersection(ray);
    EXPECT_EQ(NameOf(hit), "front");
    // From z = -10 to the plane at z = 1.
    EXPECT_NEAR(hit.distance, 11.f, 1e-5f);
    // At x = 1.5 the ray passes outside the front box, which reaches 0.5, and inside the back one,
    // which reaches 2.
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(Ray({1.5f, 0, -10}, {0, 0, 1}))), "back");
    // A length of 10 ends at z = 0, short of the first plane.
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(ray, 10.f)), "nothing");
    // This ray lies in the front box's plane and runs along it, so it never crosses a plane, even
    // though it starts within the outline.
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(Ray({0, 0, 1}, {1, 0, 0}))), "nothing");
    // Slanted: crosses z = 1 at x = 2.2 (outside front), z = 5 at x = 1.4 (inside back).
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(Ray({4, 0, -8}, {-0.2f, 0, 1}))), "back");
    EXPECT_EQ(Physics2D::GetRayIntersectionAll(ray).size(), 2u);
    // The point test has no depth: (1.5, 0) is only in the larger box.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0})->gameObject().name(), "back");
    EXPECT_FALSE(Physics2D::OverlapPoint({3, 0}));
}

// The queries look through the colliders that woke, kept in no order; equally near hits must
// still come in scene order (depth-first, roots in load order, the persistent scene last), as
// a walk of the scenes meets them, after objects are moved, reordered, destroyed and added.
TEST_F(QueryTest, EquallyNearHitsComeInSceneOrderWhateverChanges) {
    // Three identical boxes in one place tie in every query, so only the scene order can separate
    // them.
    auto a = Box("a", {0, 0, 0});
    auto b = Box("b", {0, 0, 0});
    auto c = Box("c", {0, 0, 0});
    const Ray ray({0, 0, -10}, {0, 0, 1});
    // Returns the names in the order the 3-D query gives them, after checking that the other
    // queries agree with it. Names must be one letter long, as the first hit is compared with the
    // first character.
    const auto order = [&] {
        std::string names;
        for (const RaycastHit2D& h : Physics2D::GetRayIntersectionAll(ray))
            names += h.collider->gameObject().name();
        const std::string viaRay = NameOf(Physics2D::GetRayIntersection(ray));
        // Empty when no collider covers the point, so it is tested before its name is read.
        const Ref<Collider2D> atPoint = Physics2D::OverlapPoint({0, 0});
        const std::string viaPoint = atPoint ? atPoint->gameObject().name() : "nothing";
        std::string flat;
        for (const RaycastHit2D& h : Physics2D::RaycastAll({-5, 0}, {1, 0}))
            flat += h.collider->gameObject().name();
        // Every query agrees on the first, and the flat ray meets them all at the same distance.
        EXPECT_EQ(viaRay, names.empty() ? "nothing" : names.substr(0, 1));
        EXPECT_EQ(viaPoint, viaRay);
        EXPECT_EQ(flat, names);
        return names;
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* expected;
    };
    // The steps build on one another. After the new a the roots are b, c, a; moving b under a
    // leaves c, a with b below it, hence "cab"; putting a first gives "abc"; moving a to the
    // persistent scene takes b along and puts both after c, hence "cab" again.
    const std::vector<Step> steps = {
        {"as made", [] {}, "abc"},
        {"a destroyed (the last one takes its slot)",
         [&] { Object::DestroyImmediate(&a->gameObject()); }, "bc"},
        {"a new one",
         [&] {
             // The steps capture a by reference, so the later ones act on this new box and not on
             // the destroyed one.
             a = Box("a", {0, 0, 0});
         },
         "bca"},
        {"b moved under a", [&] { b->transform().SetParent(&a->transform()); }, "cab"},
        {"a put first", [&] { a->transform().SetAsFirstSibling(); }, "abc"},
        {"a kept across scenes", [&] { Object::DontDestroyOnLoad(&a->gameObject()); }, "cab"},
        {"c disabled", [&] { c->SetEnabled(false); }, "ab"},
        {"c enabled, a destroyed with b under it",
         [&] {
             c->SetEnabled(true);
             // Destroying a takes its child b with it, which leaves c as the only collider.
             Object::DestroyImmediate(&a->gameObject());
         },
         "c"},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(order(), step.expected) << step.change;
    }
}

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown name gives -1, which cannot be mistaken for a layer since layers start at 0.
    EXPECT_EQ(LayerMask::NameToLayer("Props"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::SetLayerName(9, "Props");
    EXPECT_EQ(LayerMask::NameToLayer("Props"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Props");
    // Unknown names add no bit, so the mask is 512 + 32 = 544.
    EXPECT_EQ(LayerMask::GetMask({"Props", "UI", "nonsense"}), (1 << 9) | (1 << 5));
    // Layers run from 0 to 31, one for each bit of the mask. Naming one outside that range logs an
    // error.
    LayerMask::SetLayerName(32, "Too far");
    EXPECT_TRUE(log_->Contains(LogType::Error, "between 0 and 31"));
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_TRUE(LayerMask::Contains(Physics2D::AllLayers, 31));
    // An index outside the range is in no mask, not even in the one holding every layer.
    EXPECT_FALSE(LayerMask::Contains(Physics2D::AllLayers, 32));
    EXPECT_FALSE(LayerMask::Contains(Physics2D::AllLayers, -1));
    // Layer 2 is "Ignore Raycast", which the default mask leaves out.
    EXPECT_FALSE(LayerMask::Contains(Physics2D::DefaultRaycastLayers, 2));

    // A new engine starts from the built-in table and default settings.
    Physics2D::SetQueriesHitTriggers(false);
    // The old engine must be gone before the new one is built. A plain assignment from make_unique
    // would construct the new one while the old still existed.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_EQ(LayerMask::NameToLayer("Props"), -1);
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
}

}  // namespace
