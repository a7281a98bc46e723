// Camera: screen, viewport and world conversions, rays, the main camera; rays against boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Within a float's precision for the magnitudes involved (pixels run to a few thousand).
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& label) {
    // The tolerance grows with the expected length but never drops below 1e-4. For the screen
    // point (1080, 1920, 10) the length is about 2203, which allows roughly 0.22 of a pixel; for
    // the origin the floor of 1 keeps the tolerance from becoming zero.
    const float tol = 1e-4f * std::max(1.f, expected.magnitude());
    EXPECT_NEAR(actual.x, expected.x, tol) << label;
    EXPECT_NEAR(actual.y, expected.y, tol) << label;
    EXPECT_NEAR(actual.z, expected.z, tol) << label;
}

class CameraTest : public EngineTest {
  protected:
    // The size is half the visible height in world units: with 5, a camera at y = 0 sees from -5
    // to 5. The object stays in the scene afterwards, so tests that loop over cases destroy it
    // themselves before the next one.
    Ref<Camera> MakeCamera(Vec3 position, Vec3 euler = {}, float size = 5.f) {
        auto go = GameObject::Create("Camera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(size);
        return cam;
    }
};

// One row serves both directions of the conversion. The z of the screen point is the distance from
// the camera along its view axis, not a world coordinate.
struct ConversionCase {
    const char* name;
    int screenW, screenH;
    float size;
    Vec3 position;
    Vec3 euler;
    Rect viewport;
    Vec3 screen;
    Vec3 world;
};

TEST_F(CameraTest, ScreenToWorldPointFollowsSizeAspectPositionRotationAndViewport) {
    const Rect full{0.f, 0.f, 1.f, 1.f};
    // With size 5 on 1080 x 1920 the aspect is 0.5625, so half the width is 2.8125. For the moved
    // camera, pixel (250, 750) lies half-way to the left and top edges, an offset of (-1, 1) at
    // size 2, giving (2, 5). The right half of the screen is 540 pixels wide, its aspect 0.28125
    // and its half width 1.40625. Turned by 180 degrees, the camera's right is -x and its forward
    // is -z.
    const std::vector<ConversionCase> cases = {
        {"centre at a distance", 1080, 1920, 5.f, {0, 0, -10}, {}, full, {540, 960, 10}, {0, 0, 0}},
        {"bottom-left corner",
         1080,
         1920,
         5.f,
         {0, 0, -10},
         {},
         full,
         {0, 0, 10},
         {-2.8125f, -5, 0}},
        {"top-right corner",
         1080,
         1920,
         5.f,
         {0, 0, -10},
         {},
         full,
         {1080, 1920, 10},
         {2.8125f, 5, 0}},
        {"moved camera, square screen",
         1000,
         1000,
         2.f,
         {3, 4, -10},
         {},
         full,
         {250, 750, 10},
         {2, 5, 0}},
        {"rolled a quarter turn",
         1080,
         1920,
         5.f,
         {1, 0, -10},
         {0, 0, 90},
         full,
         {1080, 960, 10},
         {1, 2.8125f, 0}},
        {"right half of the screen",
         1080,
         1920,
         5.f,
         {0, 0, -10},
         {},
         {0.5f, 0, 0.5f, 1},
         {540, 0, 0},
         {-1.40625f, -5, -10}},
        {"turned round, looking back",
         1000,
         1000,
         1.f,
         {0, 0, 10},
         {0, 180, 0},
         full,
         {1000, 500, 4},
         {-1, 0, 6}},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.screenW, c.screenH);
        auto cam = MakeCamera(c.position, c.euler, c.size);
        cam->SetRect(c.viewport);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        // Destroyed at once rather than at the end of a frame, so that each row works with its own
        // camera alone.
        Object::DestroyImmediate(&cam->gameObject());
    }
}

// The viewport covers only part of the screen, so points such as pixel (0, 0) lie outside it; the
// conversions must still undo each other there, without clamping. Tilted and turned angles mix all
// three axes, which the single-axis rows above do not.
TEST_F(CameraTest, WorldToScreenUndoesScreenToWorldFromAnyAngle) {
    const std::vector<Vec3> angles = {{0, 0, 0}, {0, 0, 33}, {20, 0, 0}, {0, 40, 10}, {-15, 70, 5}};
    for (Vec3 euler : angles) {
        auto cam = MakeCamera({2, -1, -7}, euler, 3.5f);
        cam->SetRect({0.1f, 0.2f, 0.7f, 0.5f});
        for (Vec3 s : {Vec3{0, 0, 1}, Vec3{300, 1500, 12}, Vec3{1080, 1920, 0.5f}}) {
            const Vec3 w = cam->ScreenToWorldPoint(s);
            // The comparison includes z, so the depth given to the first conversion has to come
            // back as well as the pixel position.
            ExpectNear(cam->WorldToScreenPoint(w), s, "round trip");
            ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(s)), s, "viewport");
        }
        Object::DestroyImmediate(&cam->gameObject());
    }
}

// The aspect is 1080 / 1920 = 0.5625, then 1536 / 2048 = 0.75. Once set to 2 it no longer depends
// on the screen, until ResetAspect hands it back.
TEST_F(CameraTest, AspectFollowsTheScreenUnlessSetExplicitly) {
    auto cam = MakeCamera({0, 0, -10});
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    Screen::SetSize(1536, 2048);  // a change of screen shows at once
    EXPECT_FLOAT_EQ(cam->aspect(), 0.75f);
    cam->SetAspect(2.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    // The explicit aspect has to reach the conversions too: half the height is 5, so half the
    // width is 10, and a depth of 10 from z = -10 ends at z = 0.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {10, 5, 0}, "explicit aspect");
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.75f);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAlongTheViewAxis) {
    Screen::SetSize(1000, 1000);
    auto cam = MakeCamera({1, 2, -10}, {}, 1.f);
    const Ray centre = cam->ScreenPointToRay({500, 500, 0});
    // The camera stands at z = -10 and its near plane is 0.3 in front of it, hence -9.7. The ray
    // starts there and not at the camera's own position.
    ExpectNear(centre.origin, {1, 2, -9.7f}, "centre origin");
    ExpectNear(centre.direction, {0, 0, 1}, "centre direction");
    // An orthographic camera's rays are parallel: the corner ray meets z = 0 at the corner.
    const Ray corner = cam->ScreenPointToRay({1000, 0, 0});
    // With size 1 on a square screen the lower right corner is (1, -1) from the centre, so from
    // (1, 2) the ray runs at (2, 1). Going 9.7 along it from z = -9.7 reaches z = 0.
    ExpectNear(corner.GetPoint(9.7f), {2, 1, 0}, "corner ray at z = 0");

    auto turned = MakeCamera({0, 0, 0}, {0, 90, 0}, 1.f);
    ExpectNear(turned->ScreenPointToRay({500, 500, 0}).direction, {1, 0, 0}, "turned");
}

struct MainCase {
    const char* name;
    struct Cam {
        const char* tag;
        bool enabled;
        bool active;
    };
    std::vector<Cam> cameras;
    int expected;  // index into cameras, -1 for none
};

// A camera counts only if it is enabled and its object is active; among those, the tag beats the
// order, and the order decides between equals. That is why a disabled or inactive tagged camera
// loses to an untagged one.
TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabledOne) {
    const std::vector<MainCase> cases = {
        {"no camera", {}, -1},
        {"untagged only", {{"Untagged", true, true}, {"Untagged", true, true}}, 0},
        {"tagged after untagged", {{"Untagged", true, true}, {"MainCamera", true, true}}, 1},
        {"tagged but disabled", {{"MainCamera", false, true}, {"Untagged", true, true}}, 1},
        {"tagged but inactive", {{"MainCamera", true, false}, {"Untagged", true, true}}, 1},
        {"every one disabled", {{"MainCamera", false, true}, {"Untagged", false, true}}, -1},
        {"two tagged", {{"MainCamera", true, true}, {"MainCamera", true, true}}, 0},
    };
    for (const auto& c : cases) {
        std::vector<Ref<Camera>> made;
        for (const auto& want : c.cameras) {
            auto cam = MakeCamera({});
            cam->gameObject().SetTag(want.tag);
            cam->SetEnabled(want.enabled);
            cam->gameObject().SetActive(want.active);
            // Kept in creation order, so that the expected index of a row points at the right
            // camera.
            made.push_back(cam);
        }
        // An index of -1 stands for no camera and must be turned into an empty reference before it
        // is used as a subscript.
        Ref<Camera> expected = c.expected < 0 ? Ref<Camera>() : made[c.expected];
        EXPECT_TRUE(Camera::main() == expected) << c.name;
        // Cameras left over from one row would compete in the next and could become its main
        // camera.
        for (auto& cam : made)
            Object::DestroyImmediate(&cam->gameObject());
    }
}

// The main camera is found among the cameras that woke, in no kept order; after each change it
// must be the one a walk of the scenes finds (the first enabled tagged camera on an active
// object, else the first enabled one).
Ref<Camera> MainByWalkingTheScenes() {
    Ref<Camera> first;
    for (const Ref<Camera>& c : GameObject::FindObjectsOfType<Camera>()) {
        // Only the enabled flag is tested here. Cameras on inactive objects have to be left out by
        // FindObjectsOfType itself, as the step that makes a's object inactive requires.
        if (!c->enabled())
            continue;
        // Returning at once makes the first tagged camera win. An untagged one is only remembered,
        // because a tagged one may still follow later in the walk.
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

// The steps build on one another: each expects the scene as the steps before it left it, so they
// can't be reordered or removed one by one. For example, c wins again when a loses its tag only
// because c is still tagged and enabled.
TEST_F(CameraTest, MainFollowsEveryChangeAsAWalkOfTheScenesWould) {
    auto a = MakeCamera({});
    a->gameObject().SetName("a");
    auto b = MakeCamera({});
    b->gameObject().SetName("b");
    auto c = MakeCamera({});
    c->gameObject().SetName("c");
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* expected;  // "none" for no camera
    };
    const std::vector<Step> steps = {
        {"three untagged", [] {}, "a"},
        {"c tagged", [&] { c->gameObject().SetTag("MainCamera"); }, "c"},
        {"a tagged too: first in the scene", [&] { a->gameObject().SetTag("MainCamera"); }, "a"},
        {"a moved under c", [&] { a->transform().SetParent(&c->transform()); }, "c"},
        {"a back to the root, first",
         [&] {
             // Both cameras are tagged at this point, so only their order decides. Leaving c's
             // subtree is not enough to show that; a also has to be put ahead of c among the
             // roots.
             a->transform().SetParent(nullptr);
             a->transform().SetAsFirstSibling();
         },
         "a"},
        {"c put before a", [&] { c->transform().SetAsFirstSibling(); }, "c"},
        {"c disabled", [&] { c->SetEnabled(false); }, "a"},
        {"a's object inactive", [&] { a->gameObject().SetActive(false); }, "b"},
        {"c enabled again", [&] { c->SetEnabled(true); }, "c"},
        {"c kept across scenes: after the loaded scene",
         [&] {
             // Object a has to be active again first: it is what gives c a tagged rival, so that
             // c's move behind the loaded scene changes the answer.
             a->gameObject().SetActive(true);
             Object::DontDestroyOnLoad(&c->gameObject());
         },
         "a"},
        {"a untagged", [&] { a->gameObject().SetTag("Untagged"); }, "c"},
        {"c destroyed", [&] { Object::DestroyImmediate(&c->gameObject()); }, "a"},
        {"a destroyed", [&] { Object::DestroyImmediate(&a->gameObject()); }, "b"},
        {"b disabled", [&] { b->SetEnabled(false); }, "none"},
        {"a camera added in code", [&] { GameObject::Create("d")->AddComponent<Camera>(); }, "d"},
    };
    for (const Step& step : steps) {
        step.apply();
        Ref<Camera> main = Camera::main();
        // The reference is tested before the name is read because one step leaves no enabled
        // camera at all.
        EXPECT_EQ(main ? main->gameObject().name() : "none", step.expected) << step.change;
        // Checks the same object by identity against the plain walk, so that the fixed names and
        // the slow search must both agree with the answer.
        EXPECT_TRUE(main == MainByWalkingTheScenes()) << step.change;
    }
}

struct BoxRayCase {
    const char* name;
    Bounds box;
    Ray ray;
    bool hit;
    float distance;
};

TEST(RayTest, IntersectRayMeetsBoxesOfZeroDepthAndReportsTheEntryDistance) {
    // The arguments are centre and size, so the box spans -1 to 1 in x and y and has no thickness
    // in z.
    const Bounds flat({0, 0, 0.5f}, {2, 2, 0});  // a rectangle at depth 0.5
    // A ray from z = -10 meets depth 0.5 after 10.5, and one from x = -5 along the plane enters at
    // x = -1 after 4. The slanted hit runs from (-3, -3) to (-1, -1), which is 2.828427 in world
    // units, so the distance does not depend on the length of the direction given. The slanted
    // miss is already at y = 2 when it reaches x = -1.
    const std::vector<BoxRayCase> cases = {
        {"straight at a flat box", flat, Ray({0.5f, 0.5f, -10}, {0, 0, 1}), true, 10.5f},
        {"past a flat box", flat, Ray({1.5f, 0, -10}, {0, 0, 1}), false, 0},
        {"on the edge of a flat box", flat, Ray({1, 1, -10}, {0, 0, 1}), true, 10.5f},
        {"flat box behind the ray", flat, Ray({0, 0, 1}, {0, 0, 1}), false, 0},
        {"along the plane of a flat box", flat, Ray({-5, 0, 0.5f}, {1, 0, 0}), true, 4},
        {"parallel, beside the plane", flat, Ray({-5, 0, 0.6f}, {1, 0, 0}), false, 0},
        {"from inside a box", Bounds({0, 0, 0}, {2, 2, 2}), Ray({0, 0, 0}, {0, 1, 0}), true, 0},
        {"slanted into a cube", Bounds({0, 0, 0}, {2, 2, 2}), Ray({-3, -3, 0}, {1, 1, 0}), true,
         2.828427f},
        {"slanted past a cube", Bounds({0, 0, 0}, {2, 2, 2}), Ray({-3, 0, 0}, {1, 1, 0}), false, 0},
        {"zero direction outside", flat, Ray({0, 0, -1}, {0, 0, 0}), false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a hit that failed to write its distance is caught
        // even where the answer is 0, from inside a box.
        float d = -1.f;
        EXPECT_EQ(IntersectRay(c.box, c.ray, &d), c.hit) << c.name;
        // The distance is compared only for hits; the zeros in the rows that miss are
        // placeholders.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
        }
    }
}

}  // namespace
