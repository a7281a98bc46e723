// Selectables picked by fingers through the main camera, and drag-to-translate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/DragTranslate.h"
#include "engine/input/Selectable.h"
#include "engine/input/Touch.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// A 1000 x 1000 screen under a camera of size 5 at (0, 0, -10): pixel (x, y) shows the world
// point ((x - 500) / 100, (y - 500) / 100) and a pixel is 0.01 world units.
class SelectTest : public EngineTest {
  protected:
    // Simulates fingers by injecting touches at pixel positions and stepping frames, then checks
    // what got selected and where dragged objects ended up. Positions are written in world units
    // and turned into pixels by Pixel(), which relies on the screen size and camera set here; the
    // base fixture has to be up before either. Piece() builds a selectable box that logs its
    // events, and DragTest puts a dragging component on top of it. Down() and Up() each take one
    // frame, whereas a move is injected by hand as a touch still held down.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 1000);
        MakeCamera();
    }
    void MakeCamera() {
        auto cam = GameObject::Create("Camera");
        // Camera::main() and picking depend on this tag, not on the object's name.
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    // The inverse of the mapping above: world (1.2, 0.8) becomes pixel (620, 580).
    static Vec2 Pixel(float wx, float wy) { return {wx * 100.f + 500.f, wy * 100.f + 500.f}; }

    // A 1 x 1 box at `position` with a Selectable (on `holder` when given, else on itself).
    Ref<Selectable> Piece(Vec3 position, const char* name = "piece") {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider2D>();
        auto s = go->AddComponent<Selectable>();
        // The handler keeps the `name` pointer, not a copy of the text, so callers must pass a
        // string that outlives the piece, such as a literal.
        subs_.push_back(s->selected.Add([this, name](const Finger& f) {
            events.push_back(std::string("selected ") + name + " by " + std::to_string(f.index()));
        }));
        subs_.push_back(s->deselected.Add([this, name] { events.push_back(std::string("deselected ") + name); }));
        return s;
    }
    // The frame runs before returning, so callers can check the selection straight away.
    void Down(int index, Vec2 pixel) {
        Touch::Inject(index, pixel, true);
        Step();
    }
    void Up(int index, Vec2 pixel) {
        Touch::Inject(index, pixel, false);
        Step();
    }

    Ref<Camera> camera;
    std::vector<std::string> events;
    // Declared after `events`, so it is destroyed first: the handlers write to that list through
    // `this`.
    std::vector<Subscription> subs_;
};

struct PickCase {
    const char* name;
    // Runs once the piece stands at (1, 1, 0) and before the finger goes down.
    std::function<void(SelectTest&, Selectable&)> arrange;
    Vec2 world;  // where the finger goes down
    bool selected;
};

TEST_F(SelectTest, AFingerGoingDownSelectsTheSelectableOfTheNearestColliderUnderIt) {
    // The piece's box spans 0.5 to 1.5 on both axes, so (1.2, 0.8) hits it and x = 2.2 misses.
    const std::vector<PickCase> cases = {
        {"on its collider", [](SelectTest&, Selectable&) {}, {1.2f, 0.8f}, true},
        {"beside it", [](SelectTest&, Selectable&) {}, {2.2f, 1}, false},
        {"selectable disabled",
         [](SelectTest&, Selectable& s) { s.SetEnabled(false); },
         {1, 1},
         false},
        {"a plain collider in front",
         [](SelectTest&, Selectable&) {
             auto blocker = GameObject::Create("blocker");
             // The camera looks from z = -10, so this box is 9 units away and the piece 10: the
             // nearer collider takes the touch although it has no Selectable.
             blocker->transform().SetPosition({1, 1, -1});
             blocker->AddComponent<BoxCollider2D>();
         },
         {1, 1},
         false},
        {"a plain collider behind",
         [](SelectTest&, Selectable&) {
             auto back = GameObject::Create("blocker");
             back->transform().SetPosition({1, 1, 1});
             back->AddComponent<BoxCollider2D>();
         },
         {1, 1},
         true},
        {"collider on a child of the selectable",
         [](SelectTest&, Selectable& s) {
             // Its own box is now centred on (11, 11), so the finger can hit only the child's box
             // and the Selectable has to be found through the parent.
             s.GetComponent<BoxCollider2D>()->SetOffset({10, 10});  // its own box is elsewhere
             auto child = GameObject::Create("blocker", &s.transform());
             child->transform().SetPosition({1, 1, 0});
             child->AddComponent<BoxCollider2D>();
         },
         {1, 1},
         true},
        {"on a layer the library does not select through",
         [](SelectTest&, Selectable& s) {
             s.gameObject().SetLayer(8);
             // Clears bit 8 and leaves the other layers selectable.
             Touch::settings().selectLayerMask = ~(1 << 8);
         },
         {1, 1},
         false},
        {"no camera",
         [](SelectTest&, Selectable&) {
             Object::DestroyImmediate(Camera::main()->gameObjectOrNull());
         },
         {1, 1},
         false},
    };
    for (const auto& c : cases) {
        auto piece = Piece({1, 1, 0});
        c.arrange(*this, *piece);
        Down(0, Pixel(c.world.x, c.world.y));
        EXPECT_EQ(piece->isSelected(), c.selected) << c.name;
        // Lifts the finger even if nothing was selected, so that the next case begins with a fresh
        // touch.
        Up(0, Pixel(c.world.x, c.world.y));
        Step();
        // Takes a child blocker along with it; the lookup below is for the blockers that stand
        // alone.
        Object::DestroyImmediate(&piece->gameObject());
        if (auto b = GameObject::Find("blocker"))
            Object::DestroyImmediate(b.get());
        // Undoes the layer mask of one case, which would otherwise carry over into the next.
        Touch::settings() = TouchSettings{};
        // `camera` reads as none after the case that destroyed the camera's object, so a new one
        // is made for the cases that follow.
        if (!camera)
            MakeCamera();
    }
}

TEST_F(SelectTest, ASelectionLastsUntilDeselectedOrDisabled) {
    auto piece = Piece({1, 1, 0});
    auto other = Piece({-1, -1, 0}, "other");
    Down(2, Pixel(1, 1));
    ASSERT_TRUE(piece->isSelected());
    ASSERT_NE(piece->selectingFinger(), nullptr);
    EXPECT_EQ(piece->selectingFinger()->index(), 2);
    Down(5, Pixel(1, 1));  // a second finger on a selected piece changes nothing
    EXPECT_EQ(piece->selectingFinger()->index(), 2);
    Up(2, Pixel(1, 1));
    Up(5, Pixel(1, 1));
    EXPECT_TRUE(piece->isSelected());  // lifting does not deselect by default
    // Selection and finger are separate: the piece stays selected with no finger holding it, so
    // callers must allow for null here.
    EXPECT_EQ(piece->selectingFinger(), nullptr);
    Down(2, Pixel(3, 3));  // the same index again is another finger, not the selecting one
    EXPECT_EQ(piece->selectingFinger(), nullptr);
    piece->Deselect();
    // The repeated call must stay silent; the list below has a single "deselected piece".
    piece->Deselect();
    Down(0, Pixel(-1, -1));
    // Takes effect at once, with no frame in between, and still raises the deselected event.
    other->SetEnabled(false);
    EXPECT_FALSE(other->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"selected piece by 2", "deselected piece",
                                                "selected other by 0", "deselected other"}));
}

TEST_F(SelectTest, DeselectOnUpWaitsForTheFingerUpListeners) {
    auto piece = Piece({1, 1, 0});
    piece->SetDeselectOnUp(true);
    bool selectedDuringUp = false;
    // Samples the state in the middle of the up event, so a piece deselected before its listeners
    // ran would give false.
    auto sub164 = Touch::fingerUp().Add([&](const Finger&) { selectedDuringUp = piece->isSelected(); });
    Down(0, Pixel(1, 1));
    // The finger lifts well away from the piece, which is deselected all the same.
    Up(0, Pixel(4, 4));
    EXPECT_TRUE(selectedDuringUp);
    EXPECT_FALSE(piece->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"selected piece by 0", "deselected piece"}));
}

// A drag-to-translate extended the way game code does: the base moves, then x is pinned.
class PinnedX : public DragTranslate {
  public:
    void Awake() override { startX = transform().position().x; }
    void Update() override {
        // The base step must come first; pinning before it would let the drag move x again in the
        // same frame.
        DragTranslate::Update();
        Vec3 p = transform().position();
        transform().SetPosition({startX, p.y, p.z});
    }
    float startX = 0.f;
};

class DragTest : public SelectTest {
  protected:
    template <typename T = DragTranslate>
    Ref<T> Draggable(Vec3 position) {
        // The piece is placed before the drag component is added, so PinnedX reads the final x in
        // its Awake.
        auto piece = Piece(position);
        return piece->gameObject().template AddComponent<T>();
    }
    Vec3 Pos(const Component& c) { return c.transform().position(); }
    static void ExpectNear(Vec3 a, Vec3 b, const char* label) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << label;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << label;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << label;
    }
};

TEST_F(DragTest, TheObjectMovesWithTheSelectingFingersWorldDelta) {
    auto drag = Draggable({1, 1, 2});
    // Touches off the centre on purpose: the object must not jump to the finger.
    Down(0, Pixel(1.2f, 1.2f));
    ExpectNear(Pos(*drag), {1, 1, 2}, "down frame");
    // The finger moves by (0.5, -0.2), which takes the object from (1, 1) to (1.5, 0.8); z is left
    // alone.
    Touch::Inject(0, Pixel(1.7f, 1.0f), true);
    Step();
    ExpectNear(Pos(*drag), {1.5f, 0.8f, 2}, "moved in the same frame");
    Up(0, Pixel(2.2f, 1.5f));  // the lift frame's movement counts
    ExpectNear(Pos(*drag), {2, 1.3f, 2}, "lift frame");
    Step();
    ExpectNear(Pos(*drag), {2, 1.3f, 2}, "after the lift");

    // Another finger moving elsewhere does not drag it, nor does a disabled component.
    Down(0, Pixel(2, 1.3f));
    Down(1, Pixel(-3, -3));
    Touch::Inject(1, Pixel(-4, -4), true);
    Step();
    ExpectNear(Pos(*drag), {2, 1.3f, 2}, "other finger");
    drag->SetEnabled(false);
    Touch::Inject(0, Pixel(3, 3), true);
    Step();
    ExpectNear(Pos(*drag), {2, 1.3f, 2}, "disabled");
    drag->SetEnabled(true);
    drag->GetComponent<Selectable>()->Deselect();
    Touch::Inject(0, Pixel(4, 4), true);
    Step();
    ExpectNear(Pos(*drag), {2, 1.3f, 2}, "deselected");
}

TEST_F(DragTest, SubclassesExtendTheStepAndSensitivityScalesIt) {
    auto pinned = Draggable<PinnedX>({1, 1, 0});
    pinned->SetSensitivity(2.f);
    Down(0, Pixel(1, 1));
    Touch::Inject(0, Pixel(1.5f, 1.25f), true);
    Step();
    // The finger moves by (0.5, 0.25), doubled to (1, 0.5). So y goes from 1 to 1.5, and x would
    // reach 2 but is set back to 1.
    ExpectNear(Pos(*pinned), {1, 1.5f, 0}, "y doubled, x pinned");
}

TEST_F(DragTest, DampingFollowsSmoothlyAndInertiaDecidesWhatHappensAtTheLift) {
    struct Case {
        const char* name;
        float inertia;
        float finalX;  // after the lift and a long while
    };
    // Each frame makes `share` of the movement left; the lift frame is still a dragging frame.
    const float share = 1.f - std::exp(-10.f / 60.f);
    // The target is one unit away at x = 2. Two dragging frames leave 0.846 * 0.846, about 0.717
    // of it, so without inertia the object rests near x = 1.283.
    const float afterLift = 2.f - (1.f - share) * (1.f - share);
    for (const Case& c : {Case{"no inertia stops after the lift", 0.f, afterLift},
                          Case{"full inertia glides the whole way", 1.f, 2.f}}) {
        auto drag = Draggable({1, 1, 0});
        drag->SetDamping(10.f);
        drag->SetInertia(c.inertia);
        Down(0, Pixel(1, 1));
        Touch::Inject(0, Pixel(2, 1), true);
        Step();
        EXPECT_NEAR(Pos(*drag).x, 1 + share, 1e-4f) << c.name << ": one frame of smoothing";
        Up(0, Pixel(2, 1));
        // Ten seconds of frames, long enough for the full glide to come within the tolerance of x
        // = 2.
        Step(600);
        EXPECT_NEAR(Pos(*drag).x, c.finalX, 1e-3f) << c.name;
        // Left in place, the first object would still lie under the next case's finger at (1, 1).
        Object::DestroyImmediate(&drag->gameObject());
    }
}

}  // namespace
