// 2-D colliders: world outlines and bounds, point overlap and touching as geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// A shape placed in the world: a box (size) or a polygon (points), at a position and roll.
struct Shape {
    // Make reads size for a Box and points for a Polygon, and ignores the other one.
    enum Kind { Box, Polygon } kind = Box;
    Vec3 position{};
    float rollDeg = 0.f;
    Vec2 size{1.f, 1.f};
    std::vector<Vec2> points{};
    // Passed to SetOffset for both kinds, so it moves the outline while the object's own position
    // stays put.
    Vec2 offset{};
};

// A concave U: two arms rising from a base, a notch between x = 1 and x = 2 above y = 1.
const std::vector<Vec2> kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Turns Shape descriptions into live colliders, so the tests below can be tables of shapes and
// expected answers.
class ColliderTest : public EngineTest {
  protected:
    // Creates a new object under the parent, if there is one, and returns its collider as the base
    // type. The object stays in the scene until it is destroyed, so tests that loop destroy it
    // after each case.
    Ref<Collider2D> Make(const Shape& s, Transform* parent = nullptr) {
        auto go = GameObject::Create("Shape", parent);
        // This is a world position even under a parent: the parented box below is placed at (5, 1)
        // and its bounds are expected to be centred there.
        go->transform().SetPosition(s.position);
        go->transform().SetEulerAngles({0, 0, s.rollDeg});
        Ref<Collider2D> c;
        if (s.kind == Shape::Box) {
            auto box = go->AddComponent<BoxCollider2D>();
            box->SetSize(s.size);
            c = box;
        } else {
            auto poly = go->AddComponent<PolygonCollider2D>();
            poly->SetPoints(s.points);
            c = poly;
        }
        c->SetOffset(s.offset);
        return c;
    }
};

// The point is in world coordinates, and a point on the outline counts as inside.
struct PointCase {
    const char* name;
    Shape shape;
    Vec2 point;
    bool inside;
};

TEST_F(ColliderTest, OverlapPointFollowsShapeOffsetRotationAndConcavity) {
    Shape box2x1{Shape::Box, {}, 0.f, {2, 1}};
    // The offset shifts the unit box to x from 0.5 to 1.5, so 1.4 is inside, while -0.4 would only
    // be in the box without its offset.
    Shape moved{Shape::Box, {0, 0}, 0.f, {1, 1}, {}, {1, 0}};
    // A side of 2 turned by 45 degrees puts the tips at about 1.414, and the inside is |x| + |y|
    // up to that. So (1.35, 0) is in, but (0.8, 0.8) sums to 1.6 and is out, although both
    // coordinates are within the bounds.
    Shape diamond{Shape::Box, {}, 45.f, {2, 2}};
    Shape u{Shape::Polygon, {}, 0.f, {}, kU};
    // The turn takes a local (x, y) to (10 - y, x): the world point (8, 1.5) is the local (1.5, 2)
    // in the notch, and (8, 0.5) is the local (0.5, 2) in an arm.
    Shape uTurned{Shape::Polygon, {10, 0}, 90.f, {}, kU};  // arms now point to -x
    // Wound the opposite way to kU, because the answer must not depend on the order of the points.
    // The inside is x + y up to 2.
    Shape clockwise{Shape::Polygon, {}, 0.f, {}, {{0, 0}, {0, 2}, {2, 0}}};
    Shape empty{Shape::Polygon, {}, 0.f, {}, {}};
    const std::vector<PointCase> cases = {
        {"inside a box", box2x1, {0.9f, 0.4f}, true},
        {"beside a box", box2x1, {1.1f, 0}, false},
        {"on a box's corner", box2x1, {1, 0.5f}, true},
        {"inside the offset box", moved, {1.4f, 0}, true},
        {"where the box would be without offset", moved, {-0.4f, 0}, false},
        {"near a diamond's tip", diamond, {1.35f, 0}, true},
        {"in the diamond's bounds, not in it", diamond, {0.8f, 0.8f}, false},
        {"in the U's left arm", u, {0.5f, 2}, true},
        {"in the U's notch", u, {1.5f, 2}, false},
        {"in the U's base", u, {1.5f, 0.5f}, true},
        {"in the turned U's notch", uTurned, {8, 1.5f}, false},
        {"in the turned U's arm", uTurned, {8, 0.5f}, true},
        {"inside a clockwise triangle", clockwise, {0.5f, 0.5f}, true},
        {"outside a clockwise triangle", clockwise, {1.5f, 1.5f}, false},
        {"anywhere in an empty polygon", empty, {0, 0}, false},
    };
    for (const auto& c : cases) {
        auto col = Make(c.shape);
        EXPECT_EQ(col->OverlapPoint(c.point), c.inside) << c.name;
        // Removes the whole object, so that shapes from earlier cases do not pile up in the scene.
        Object::DestroyImmediate(&col->gameObject());
    }
}

TEST_F(ColliderTest, OutlineAndBoundsFollowTheParentsTransform) {
    auto parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 0, 2});
    parent->transform().SetLocalScale({2, 1, 1});
    auto box = Make({Shape::Box, {5, 1, 2}, 0.f, {1, 1}}, &parent->transform());
    // 1 x 1 under a parent scaled 2 x 1: 2 wide, centred at (5, 1).
    EXPECT_TRUE(box->OverlapPoint({5.9f, 1}));
    // The parent scales only x, so the box is still 1 high: 1.6 lies 0.6 above the centre, past
    // the half height of 0.5.
    EXPECT_FALSE(box->OverlapPoint({5, 1.6f}));
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-5f);
    EXPECT_NEAR(b.center.y, 1, 1e-5f);
    // The bounds take their z from the object and have no depth.
    EXPECT_FLOAT_EQ(b.center.z, 2);
    EXPECT_NEAR(b.extents.x, 1, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(b.extents.z, 0);

    auto diamond = Make({Shape::Box, {1, 2, 3}, 45.f, {2, 2}});
    // Half the diagonal of a 2 x 2 square, the square root of 2: the bounds enclose the turned
    // outline, not the unturned size.
    EXPECT_NEAR(diamond->bounds().extents.x, 1.41421f, 1e-4f);
    EXPECT_NEAR(diamond->bounds().extents.y, 1.41421f, 1e-4f);

    auto u = Make({Shape::Polygon, {0, 0, 0}, 0.f, {}, kU});
    // The centre is the middle of the outline's extent, 0 to 3 on both axes. It is neither the
    // object's position nor a point inside the U.
    EXPECT_NEAR(u->bounds().center.x, 1.5f, 1e-5f);
    EXPECT_NEAR(u->bounds().center.y, 1.5f, 1e-5f);
}

struct TouchCase {
    const char* name;
    Shape a;
    Shape b;
    bool touching;
};

TEST_F(ColliderTest, IsTouchingIsTrueExactlyWhenTheOutlinesSharePoints) {
    auto box = [](Vec3 p, float size, float roll = 0.f) {
        return Shape{Shape::Box, p, roll, {size, size}};
    };
    Shape u{Shape::Polygon, {}, 0.f, {}, kU};
    // The diamond of side 1 has its tips at about 0.707. The box at (0.6, 0.6) starts at the
    // corner (0.4, 0.4), whose sum of 0.8 is beyond the slanted edge, so only the bounds meet. The
    // box at (0.8, 0) starts at x = 0.6 and does cover the tip.
    const std::vector<TouchCase> cases = {
        {"overlapping boxes", box({0, 0, 0}, 1), box({0.5f, 0.5f, 0}, 1), true},
        {"boxes apart", box({0, 0, 0}, 1), box({1.2f, 0, 0}, 1), false},
        {"boxes sharing an edge", box({0, 0, 0}, 1), box({1, 0.3f, 0}, 1), true},
        {"boxes sharing a corner", box({0, 0, 0}, 1), box({1, 1, 0}, 1), true},
        {"small box wholly inside", box({0, 0, 0}, 4), box({0.5f, 0, 0}, 1), true},
        {"big box wholly around", box({0.5f, 0, 0}, 1), box({0, 0, 0}, 4), true},
        {"diamond and a box its bounds reach", box({0, 0, 0}, 1, 45.f), box({0.6f, 0.6f, 0}, 0.4f),
         false},
        {"diamond and a box at its tip", box({0, 0, 0}, 1, 45.f), box({0.8f, 0, 0}, 0.4f), true},
        {"box in the U's notch", u, box({1.5f, 2, 0}, 0.6f), false},
        {"box across the U's arm", u, box({1, 2, 0}, 0.6f), true},
        {"at different depths (2-D)", box({0, 0, -5}, 1), box({0.5f, 0, 5}, 1), true},
    };
    for (const auto& c : cases) {
        auto a = Make(c.a);
        auto b = Make(c.b);
        EXPECT_EQ(a->IsTouching(*b), c.touching) << c.name;
        // The answer must be symmetric. This call also passes the Ref itself, where the one above
        // passes a reference to the collider.
        EXPECT_EQ(b->IsTouching(a), c.touching) << c.name << " (the other way)";
        Object::DestroyImmediate(&a->gameObject());
        Object::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(ColliderTest, IsTouchingIsAnsweredAtTheMomentOfTheCall) {
    auto a = Make({Shape::Box, {0, 0, 0}});
    auto b = Make({Shape::Box, {3, 0, 0}});
    EXPECT_FALSE(a->IsTouching(b));
    // The half widths add up to 1, so centres 0.9 apart overlap. The new position must count at
    // once, without a physics step.
    b->transform().SetPosition({0.9f, 0, 0});  // no frame in between
    EXPECT_TRUE(a->IsTouching(b));
    // Shape queries ignore enabled and active flags.
    b->SetEnabled(false);
    a->gameObject().SetActive(false);
    EXPECT_TRUE(a->IsTouching(b));
    EXPECT_TRUE(b->OverlapPoint({0.9f, 0}));
    // A collider does not touch itself, and an empty Ref touches nothing.
    EXPECT_FALSE(a->IsTouching(a));
    EXPECT_FALSE(a->IsTouching(Ref<Collider2D>()));
    Object::DestroyImmediate(&b->gameObject());
    // The Ref to the destroyed collider may still be passed, and is answered like an empty one.
    EXPECT_FALSE(a->IsTouching(b));
}

}  // namespace
