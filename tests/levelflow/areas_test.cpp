// Areas: world, screen and occupy tests of box, polygon and composite areas through a camera
// that maps pixel (x, y) to the world point ((x - 500) / 100, (y - 500) / 100).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "levelflow/areas/BoxArea.h"
#include "levelflow/areas/CompositeArea.h"
#include "levelflow/areas/PolygonArea.h"
#include "tests/support/EngineFixture.h"

using engine::BoxCollider2D;
using engine::Camera;
using engine::GameObject;
using engine::PolygonCollider2D;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using VisualFlow::BaseArea;
using VisualFlow::BoxArea;
using VisualFlow::CompositeArea;
using VisualFlow::PolygonArea;

namespace {

// Checks which points the box, polygon and composite areas contain, how occupying switches them
// off, and when their colliders touch. The fixture sets a 1000 by 1000 screen and one camera, and
// its helpers build areas at given world positions. A world point goes straight to the area, while
// the same point turned into a pixel goes through the camera, so both tests can be compared for
// one place. Object activity matters in the setup, because a box area makes its collider when it
// wakes.
class AreasTest : public trickbox::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1000, 1000);
        auto cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    // The inverse of the camera's mapping: world (2.1, 1) becomes pixel (710, 600). It holds only
    // for the screen size and camera set up above.
    static Vec2 Pixel(float wx, float wy) { return {wx * 100.f + 500.f, wy * 100.f + 500.f}; }

    Ref<BoxArea> Box(Vec3 position, Vec2 size = {1.f, 1.f}) {
        auto go = GameObject::Create("box");
        go->SetActive(false);  // set the size before the area wakes and makes its collider
        go->transform().SetPosition(position);
        auto area = go->AddComponent<BoxArea>();
        area->size = size;
        go->SetActive(true);
        return area;
    }
    // A right triangle (0,0), (2,0), (0,2) around `position`.
    Ref<PolygonArea> Triangle(Vec3 position) {
        // Active from the start, so the area wakes before its collider is assigned. The points are
        // relative to the object: at (1, 0) the corners lie at (1, 0), (3, 0) and (1, 2).
        auto go = GameObject::Create("triangle");
        go->transform().SetPosition(position);
        auto collider = go->AddComponent<PolygonCollider2D>();
        collider->SetPoints({{0, 0}, {2, 0}, {0, 2}});
        auto area = go->AddComponent<PolygonArea>();
        area->polygonCollider = collider;
        return area;
    }
    // The order of the children matters: the composite's Collider is expected to be that of the
    // first one.
    Ref<CompositeArea> Composite(std::vector<Ref<BaseArea>> children) {
        auto area = GameObject::Create("composite")->AddComponent<CompositeArea>();
        area->areas = std::move(children);
        return area;
    }

    Ref<Camera> camera;
};

// World and screen results are kept apart because an area may answer them differently, though they
// agree in every row of these tables.
struct ContainCase {
    const char* name;
    Vec2 point;  // world x, y; also tested as the pixel that shows it
    bool world;
    bool screen;
};

// Size 2 by 1 around (1, 1) spans x 0 to 2 and y 0.5 to 1.5, edges included, so x = 2 is in and y
// = 1.6 is out. Scaled by 3 the width would be 6, from -2 to 4, which is why (3, 1) tells the two
// boxes apart.
TEST_F(AreasTest, BoxContainsItsUnscaledUnrotatedBoxAtDepthZero) {
    auto box = Box({1, 1, 0}, {2, 1});
    box->transform().SetLocalScale({3, 3, 3});  // scale plays no part in the containment box
    const ContainCase cases[] = {
        {"centre", {1, 1}, true, true},
        {"right edge", {2, 1}, true, true},
        {"past the right edge", {2.1f, 1}, false, false},
        {"above the top edge", {1, 1.6f}, false, false},
        {"inside the scaled collider only", {3, 1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box->ContainsWorldSpace(c.point), c.world);
        EXPECT_EQ(box->ContainsScreenPosition(Pixel(c.point.x, c.point.y), camera), c.screen);
    }
    EXPECT_EQ(box->Center(), (Vec3{1, 1, 0}));
}

TEST_F(AreasTest, BoxOffTheDepthPlaneContainsNoWorldPointButMeetsTheCameraRay) {
    // World points are tested at depth 0, which this box at 0.5 misses. The screen test still
    // finds it, but keeps to its width: 0.8 lies beyond the half width of 0.5.
    auto box = Box({0, 0, 0.5f});
    EXPECT_FALSE(box->ContainsWorldSpace({0, 0}));
    EXPECT_TRUE(box->ContainsScreenPosition(Pixel(0, 0), camera));
    EXPECT_FALSE(box->ContainsScreenPosition(Pixel(0.8f, 0), camera));
}

TEST_F(AreasTest, BoxMakesATriggerColliderOfItsSizeOnlyWhenNoneWasSet) {
    auto made = Box({0, 0, 0}, {2, 3});
    ASSERT_TRUE(made->boxCollider);
    EXPECT_TRUE(made->boxCollider->isTrigger());
    EXPECT_EQ(made->boxCollider->size(), (Vec2{2, 3}));
    EXPECT_EQ(made->Collider().get(), made->boxCollider.get());

    auto go = GameObject::Create("own collider");
    go->SetActive(false);
    auto own = go->AddComponent<BoxCollider2D>();
    auto area = go->AddComponent<BoxArea>();
    // Assigned while the object is still inactive. Waking must then keep this collider and add no
    // second one, so the count below stays at 1.
    area->boxCollider = own;
    go->SetActive(true);
    EXPECT_EQ(area->boxCollider.get(), own.get());
    EXPECT_EQ(go->GetComponents<BoxCollider2D>().size(), 1u);
}

TEST_F(AreasTest, PolygonContainsThroughItsColliderAndCentresOnItsBounds) {
    // The point (2.5, 1.5) lies within the bounds, x 1 to 3 and y 0 to 2, but beyond the slanted
    // edge, so a test of the bounds alone would fail here. Center is the middle of those bounds,
    // (2, 1), not the triangle's centroid.
    auto tri = Triangle({1, 0, 0});
    const ContainCase cases[] = {
        {"inside", {1.5f, 0.5f}, true, true},
        {"beyond the slanted edge", {2.5f, 1.5f}, false, false},
        {"left of it", {0.5f, 0.5f}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tri->ContainsWorldSpace(c.point), c.world);
        EXPECT_EQ(tri->ContainsScreenPosition(Pixel(c.point.x, c.point.y), camera), c.screen);
    }
    EXPECT_EQ(tri->Center(), (Vec3{2, 1, 0}));
}

TEST_F(AreasTest, CompositeNeedsAnActiveChildForWorldPointsAndEveryChildForScreenPoints) {
    auto left = Box({-2, 0, 0});
    auto right = Box({2, 0, 0});
    auto both = Composite({left, right});
    EXPECT_TRUE(both->ContainsWorldSpace({-2, 0}));
    EXPECT_TRUE(both->ContainsWorldSpace({2, 0}));
    EXPECT_FALSE(both->ContainsWorldSpace({0, 0}));
    // This pixel shows the left box only. A world point needs one child that contains it, a screen
    // point needs all of them.
    EXPECT_FALSE(both->ContainsScreenPosition(Pixel(-2, 0), camera));
    EXPECT_EQ(both->Center(), (Vec3{0, 0, 0}));
    EXPECT_EQ(both->Collider().get(), left->Collider().get());

    // The boxes span x -1 to 1 and -0.5 to 1.5, so 0.5 lies in both. The empty composite below
    // contains the pixel because no child refuses it.
    auto overlapping = Composite({Box({0, 0, 0}, {2, 2}), Box({0.5f, 0, 0}, {2, 2})});
    EXPECT_TRUE(overlapping->ContainsScreenPosition(Pixel(0.5f, 0), camera));
    EXPECT_TRUE(Composite({})->ContainsScreenPosition(Pixel(0, 0), camera));

    // Only the child that contains the point is occupied. The left place is then taken for world
    // points while the right one stays free.
    both->Occupy({-2, 0});
    EXPECT_FALSE(left->Active());
    EXPECT_TRUE(right->Active());
    EXPECT_FALSE(both->ContainsWorldSpace({-2, 0}));
    EXPECT_TRUE(both->ContainsWorldSpace({2, 0}));
    EXPECT_EQ(both->Center(), (Vec3{0, 0, 0}));  // inactive children still count
}

TEST_F(AreasTest, OccupyingSwitchesTheAreaOffUntilItIsSetActiveAgain) {
    auto box = Box({0, 0, 0});
    auto tri = Triangle({0, 0, 0});
    // The casts give the list a single element type, which it needs to hold two different kinds of
    // area.
    for (BaseArea* area : {static_cast<BaseArea*>(box.get()), static_cast<BaseArea*>(tri.get())}) {
        area->Occupy({100, 100});  // the point is ignored
        EXPECT_FALSE(area->Active());
        area->SetActive(true);
        EXPECT_TRUE(area->Active());
    }
    // Active is the area's own flag: a parent switched off does not occupy it.
    auto parent = GameObject::Create("parent");
    box->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_TRUE(box->Active());
}

TEST_F(AreasTest, IntersectIsAGeometricTouchOfTheColliders) {
    auto a = Box({0, 0, 0});
    auto b = Box({0.9f, 0, 0});
    auto far = Box({5, 0, 0});
    auto tri = Triangle({0.4f, -0.4f, 0});
    EXPECT_TRUE(a->Intersect(*b));
    EXPECT_FALSE(a->Intersect(*far));
    EXPECT_TRUE(tri->Intersect(*a));
    // The child that misses comes first, so looking at the first collider alone would give the
    // wrong answer; one touching child is enough.
    EXPECT_TRUE(Composite({far, b})->Intersect(*a));
    EXPECT_FALSE(Composite({far})->Intersect(*a));
}

}  // namespace
