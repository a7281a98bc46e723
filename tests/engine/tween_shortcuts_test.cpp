// The shortcuts: positions (world, local, single axes), scale, turns, paths at constant speed,
// and colour, alpha and fill of widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// Starts tweens on a child object or on widgets, runs the engine frame by frame, and compares the
// state part way and at the end. Linear easing is set first, so after 30 of the 60 frames in a
// second a one-second tween must stand at the plain midpoint. ExpectNear and ExpectAngle allow for
// rounding, the latter comparing modulo a full turn. Consecutive steps of a test share one object,
// so a tween starts from wherever the previous one left it.
class TweenShortcutsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::SetDefaultEase(Ease::Linear);
        parent_ = GameObject::Create("parent");
        // The offset makes world and local x differ by 10, so a shortcut that wrote into the wrong
        // space would miss its target.
        parent_->transform().SetPosition({10.f, 0.f, 0.f});
        child_ = GameObject::Create("child", &parent_->transform());
    }
    Transform& child() { return child_->transform(); }
    Ref<GameObject> parent_, child_;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(TweenShortcutsTest, MovesInWorldAndLocalSpace) {
    DOMove(child(), {20.f, 4.f, 0.f}, 1.f);
    Step(30);
    // The child starts at its parent's x of 10, so half way to 20 is 15.
    ExpectNear(child().position(), {15.f, 2.f, 0.f});
    Step(30);
    ExpectNear(child().position(), {20.f, 4.f, 0.f});
    ExpectNear(child().localPosition(), {10.f, 4.f, 0.f});

    DOLocalMoveY(child(), 0.f, 0.5f);
    // While the delay runs, x must stay at 10 although another tween is already moving y on the
    // same transform.
    DOLocalMoveX(child(), 0.f, 0.5f).SetDelay(0.5f);
    Step(30);
    ExpectNear(child().localPosition(), {10.f, 0.f, 0.f});
    Step(30);
    ExpectNear(child().position(), {10.f, 0.f, 0.f});

    DOMoveX(child(), 12.f, 0.5f);
    // Overlaps the x tween: if either wrote the whole position instead of its own axis, it would
    // undo the other's progress.
    DOMoveY(child(), -2.f, 0.5f);
    Step(30);
    ExpectNear(child().position(), {12.f, -2.f, 0.f});
}

TEST_F(TweenShortcutsTest, ScalesUniformlyOrPerAxis) {
    DOScale(child(), 3.f, 1.f);
    Step(30);
    ExpectNear(child().localScale(), {2.f, 2.f, 2.f});
    Step(30);
    // Starts from the scale of 3 just reached, so z has nowhere to go and must hold its value.
    DOScale(child(), Vec3{1.f, 5.f, 3.f}, 1.f);
    Step(60);
    ExpectNear(child().localScale(), {1.f, 5.f, 3.f});
}

// Angles in degrees compared round the circle.
void ExpectAngle(float actual, float expected) {
    // fmod keeps the sign of the difference, leaving it between -360 and 360; the two corrections
    // then take the short way round. 359.995 against 0 becomes -0.005 and passes.
    float diff = std::fmod(actual - expected, 360.f);
    if (diff > 180.f)
        diff -= 360.f;
    if (diff < -180.f)
        diff += 360.f;
    EXPECT_NEAR(diff, 0.f, 1e-2f) << actual << " vs " << expected;
}

// The half-way angle shows which way round the turn went; the end angle is the same for both
// directions.
struct TurnCase {
    float fromZ;
    float toZ;
    RotateMode mode;
    float midZ;  // euler z in [0, 360) half way
};

class TweenTurnTest : public TweenShortcutsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenTurnTest, TurnsAboutZ) {
    const TurnCase c = GetParam();
    child().SetLocalEulerAngles({0.f, 0.f, c.fromZ});
    DOLocalRotate(child(), {0.f, 0.f, c.toZ}, 1.f, c.mode);
    Step(30);
    ExpectAngle(child().localEulerAngles().z, c.midZ);
    Step(30);
    ExpectAngle(child().localEulerAngles().z, c.toZ);
}

// Fast takes the shorter way: 350 to 10 passes through 0, and 0 to 270 goes back by 90, so half
// way is -45, that is 315. Beyond360 keeps the full difference: 135 half way to 270, and 360,
// equal to 0, half way to 720.
INSTANTIATE_TEST_SUITE_P(Turns, TweenTurnTest,
                         ::testing::Values(TurnCase{-30.f, 30.f, RotateMode::Fast, 0.f},
                                           TurnCase{350.f, 10.f, RotateMode::Fast, 0.f},
                                           TurnCase{10.f, 350.f, RotateMode::Fast, 0.f},
                                           TurnCase{0.f, 270.f, RotateMode::Fast, 315.f},
                                           TurnCase{0.f, 270.f, RotateMode::Beyond360, 135.f},
                                           TurnCase{0.f, 720.f, RotateMode::Beyond360, 0.f}));

TEST_F(TweenShortcutsTest, WorldTurnUnderATurnedParent) {
    parent_->transform().SetEulerAngles({0.f, 0.f, 90.f});
    // The target is a world angle; under a parent turned by 90 it must end as 180 - 90 = 90
    // locally.
    DORotate(child(), {0.f, 0.f, 180.f}, 1.f);
    Step(60);
    ExpectAngle(child().eulerAngles().z, 180.f);
    ExpectAngle(child().localEulerAngles().z, 90.f);
}

TEST_F(TweenShortcutsTest, PathsKeepAConstantSpeedOverUnevenSegments) {
    // From (0,0): 1 unit right, then 3 up; total 4.
    child().SetLocalPosition({0.f, 0.f, 0.f});
    // The object's current position is the implied start, which is what makes the first segment 1
    // long.
    DOLocalPath(child(), {{1.f, 0.f, 0.f}, {1.f, 3.f, 0.f}}, 2.f);
    Step(30);  // a quarter of the time: 1 unit
    ExpectNear(child().localPosition(), {1.f, 0.f, 0.f});
    Step(30);  // half: 2 units
    ExpectNear(child().localPosition(), {1.f, 1.f, 0.f});
    Step(60);
    ExpectNear(child().localPosition(), {1.f, 3.f, 0.f});

    // A path whose first point is where the object already is; in world space.
    child().SetPosition({0.f, 0.f, 0.f});
    // The implied start equals the first point, so that segment has no length and must take no
    // time.
    DOPath(child(), {{0.f, 0.f, 0.f}, {4.f, 0.f, 2.f}}, 1.f);
    Step(30);
    ExpectNear(child().position(), {2.f, 0.f, 1.f});
}

TEST_F(TweenShortcutsTest, PathLoopsRestartFromTheFirstPoint) {
    child().SetLocalPosition({0.f, 0.f, 0.f});
    Tweens::NewSequence()
        .Append(DOLocalPath(child(), {{0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}}, 1.f))
        .SetLoops(-1);
    // 1.5 seconds is one full pass and half of the next, so x is 1; 45 frames later the third pass
    // is a quarter done, at 0.5.
    Step(90);
    ExpectNear(child().localPosition(), {1.f, 0.f, 0.f});
    Step(45);
    ExpectNear(child().localPosition(), {0.5f, 0.f, 0.f});
}

TEST_F(TweenShortcutsTest, FadesKeepTheColourAndTargetTheWidget) {
    auto ui = GameObject::CreateUI("widget");
    auto image = ui->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    auto label = ui->AddComponent<Label>();
    auto group = ui->AddComponent<CanvasGroup>();
    DOFade(*image, 0.f, 1.f);
    DOFade(*label, 0.5f, 1.f);
    DOFade(*group, 0.f, 1.f);
    DOFillAmount(*image, 0.f, 1.f);
    Step(30);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f);
    EXPECT_FLOAT_EQ(image->color().b, 0.6f);
    EXPECT_NEAR(label->color().a, 0.75f, 1e-3f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
    EXPECT_TRUE(Tweens::IsTweening(*image));
    // The fade and the fill both target the image. The group sits on the same object but is a
    // target of its own, so its single tween survives this call.
    EXPECT_EQ(DOKill(*image), 2);
    EXPECT_EQ(DOKill(*group), 1);

    // The label's fade still has 30 frames left. It ends first, so the colour tween has the last
    // word on alpha.
    DOColor(*label, Color{1.f, 0.f, 0.f, 0.f}, 1.f);
    Step(60);
    EXPECT_EQ(label->color(), (Color{1.f, 0.f, 0.f, 0.f}));
}

TEST_F(TweenShortcutsTest, AnchoredPositionOfARectangle) {
    auto ui = GameObject::CreateUI("rect");
    // The pointer form of the cast yields null on a mismatch, and the assertion then ends the test
    // before the dereference.
    auto* rect = dynamic_cast<RectTransform*>(&ui->transform());
    ASSERT_NE(rect, nullptr);
    DOAnchorPos(*rect, {100.f, -50.f}, 1.f);
    Step(60);
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{100.f, -50.f}));
}

}  // namespace
