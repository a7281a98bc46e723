// Widget state: scale factors, rectangle layout on the screen, rich-text tags, clamped values
// and what canvas groups allow down the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectLayoutBatch.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using trickbox::testing::EngineTest;

namespace {

// One row of the scaler table: `match` weighs the width ratio (0) against the height ratio (1),
// and `expected` is the number of screen pixels per canvas unit.
struct ScaleCase {
    CanvasScaleMode mode;
    Vec2 reference;
    float match;
    Vec2 screen;
    float expected;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScaleCase> {};

// Every row also gets a fixed factor of 2. Only the ConstantPixelSize row may answer with it; the
// other rows show that the factor is ignored once the scale follows the screen.
TEST_P(CanvasScalerTest, Factor) {
    const ScaleCase c = GetParam();
    CanvasScaler scaler;
    scaler.SetUiScaleMode(c.mode);
    scaler.SetReferenceResolution(c.reference);
    scaler.SetMatchWidthOrHeight(c.match);
    scaler.SetScaleFactor(2.f);
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f);
}

constexpr auto kWithSize = CanvasScaleMode::ScaleWithScreenSize;
// On a 1080 x 960 screen with a 1080 x 1920 reference the width ratio is 1 and the height ratio
// 0.5. Match 0 gives 1, match 1 gives 0.5, and match 0.5 gives their geometric mean, sqrt(1 * 0.5)
// = 0.7071, not the plain average 0.75. A match of 7 counts as 1. A reference width of zero has no
// usable ratio, so the factor falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScalerTest,
    ::testing::Values(
        ScaleCase{CanvasScaleMode::ConstantPixelSize, {1.f, 1.f}, 0.f, {9.f, 9.f}, 2.f},
        ScaleCase{kWithSize, {1080.f, 1920.f}, 0.f, {540.f, 960.f}, 0.5f},
        ScaleCase{kWithSize, {1080.f, 1920.f}, 0.f, {1080.f, 960.f}, 1.f},
        ScaleCase{kWithSize, {1080.f, 1920.f}, 1.f, {1080.f, 960.f}, 0.5f},
        ScaleCase{kWithSize, {1080.f, 1920.f}, 0.5f, {1080.f, 960.f}, 0.7071068f},
        ScaleCase{kWithSize, {1080.f, 1920.f}, 7.f, {1080.f, 960.f}, 0.5f},
        ScaleCase{kWithSize, {0.f, 1920.f}, 0.f, {1080.f, 960.f}, 1.f}));

// Gives each test a 1080 x 1920 screen and a root canvas. Without a scaler one canvas unit is one
// pixel, so most expected numbers below can be read directly as pixels.
class RectLayoutTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        canvas_ = GameObject::CreateUI("canvas");
        canvas_->AddComponent<Canvas>();
    }
    // The cast is to a reference, so an object without a RectTransform throws std::bad_cast here.
    // Inside the fixture this name hides the rectangle type, which is why the tests spell out
    // engine::Rect.
    RectTransform& Rect(Ref<GameObject> go) {
        return dynamic_cast<RectTransform&>(go->transform());
    }
    Ref<GameObject> canvas_;
};

// The ASSERT keeps an empty optional from being dereferenced, but it leaves only this helper; the
// calling test carries on. The tolerance of a hundredth of a pixel absorbs rounding from scales
// and turns.
void ExpectRect(std::optional<engine::Rect> r, engine::Rect expected) {
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->x, expected.x, 1e-2f);
    EXPECT_NEAR(r->y, expected.y, 1e-2f);
    EXPECT_NEAR(r->width, expected.width, 1e-2f);
    EXPECT_NEAR(r->height, expected.height, 1e-2f);
}

// The reference is half the screen in both directions, so the factor is 2: the canvas measures 540
// x 960 in its own units, yet covers 1080 x 1920 pixels.
TEST_F(RectLayoutTest, RootCanvasCoversTheScreenInItsOwnUnits) {
    auto scaler = canvas_->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({540.f, 960.f});
    EXPECT_EQ(RectLayout::Size(canvas_->transform()), (Vec2{540.f, 960.f}));
    ExpectRect(RectLayout::ScreenBounds(canvas_->transform()), {0.f, 0.f, 1080.f, 1920.f});

    // Stretched over the canvas with 10-unit margins: 20 pixels on screen.
    auto panel = GameObject::CreateUI("panel", &canvas_->transform());
    Rect(panel).SetAnchorMin({0.f, 0.f});
    Rect(panel).SetAnchorMax({1.f, 1.f});
    Rect(panel).SetOffsetMin({10.f, 10.f});
    Rect(panel).SetOffsetMax({-10.f, -10.f});
    // Size stays in canvas units, 540 - 20 by 960 - 20, while ScreenBounds multiplies by the
    // factor of 2.
    EXPECT_EQ(RectLayout::Size(panel->transform()), (Vec2{520.f, 940.f}));
    ExpectRect(RectLayout::ScreenBounds(panel->transform()), {20.f, 20.f, 1040.f, 1880.f});
}

TEST_F(RectLayoutTest, AnchorsPivotPositionScaleAndTurnPlaceTheRectangle) {
    // Top-right corner anchor, pivot at its own top right, 100 x 50, pulled in by (-20, -30).
    auto badge = GameObject::CreateUI("badge", &canvas_->transform());
    RectTransform& r = Rect(badge);
    r.SetAnchorMin({1.f, 1.f});
    r.SetAnchorMax({1.f, 1.f});
    r.SetPivot({1.f, 1.f});
    r.SetSizeDelta({100.f, 50.f});
    r.SetAnchoredPosition({-20.f, -30.f});
    // The anchor is at (1080, 1920), so the pivot lands at (1060, 1890). The rectangle extends
    // left and down from it: 1060 - 100 = 960 and 1890 - 50 = 1840. The y axis points up.
    ExpectRect(RectLayout::ScreenBounds(r), {960.f, 1840.f, 100.f, 50.f});

    // A position tween moves it through localPosition; that adds to the anchored place.
    r.SetLocalPosition({-100.f, 0.f, 0.f});
    ExpectRect(RectLayout::ScreenBounds(r), {860.f, 1840.f, 100.f, 50.f});

    // Scale and a quarter turn about the pivot.
    r.SetLocalPosition({0.f, 0.f, 0.f});
    r.SetLocalScale({2.f, 2.f, 1.f});
    // The pivot is the top-right corner and stays put, so doubling grows the box left and down:
    // 1060 - 200 = 860, 1890 - 100 = 1790.
    ExpectRect(RectLayout::ScreenBounds(r), {860.f, 1790.f, 200.f, 100.f});
    r.SetLocalScale({1.f, 1.f, 1.f});
    r.SetLocalEulerAngles({0.f, 0.f, 90.f});
    // A positive z angle turns counter-clockwise. What lay 100 to the left of the pivot now hangs
    // 100 below it, and what lay 50 below now reaches 50 to the right, so x runs from 1060 to 1110
    // and y from 1790 to 1890.
    ExpectRect(RectLayout::ScreenBounds(r), {1060.f, 1790.f, 50.f, 100.f});

    // The inverse direction: local coordinates are measured from the pivot, so the pivot's own
    // screen position must come back as the origin, whatever the turn.
    auto local = RectLayout::ScreenToLocal(r, {1060.f, 1890.f});
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 0.f, 1e-3f);  // the pivot
    EXPECT_NEAR(local->y, 0.f, 1e-3f);
}

TEST_F(RectLayoutTest, NestedRectanglesAndNoCanvas) {
    auto panel = GameObject::CreateUI("panel", &canvas_->transform());
    Rect(panel).SetSizeDelta({400.f, 400.f});  // centred on the screen
    auto child = GameObject::CreateUI("child", &panel->transform());
    Rect(child).SetAnchorMin({0.f, 0.f});
    Rect(child).SetAnchorMax({0.5f, 0.5f});
    Rect(child).SetSizeDelta({0.f, 0.f});
    // The panel starts at (540 - 200, 960 - 200) = (340, 760). Anchors from 0 to 0.5 with no size
    // delta give the child exactly the lower-left quarter of it, 200 x 200.
    ExpectRect(RectLayout::ScreenBounds(child->transform()), {340.f, 760.f, 200.f, 200.f});
    EXPECT_TRUE(RectLayout::ContainsScreenPoint(child->transform(), {345.f, 765.f}));
    // The child ends at x = 540, so 545 is outside it although still within the panel.
    EXPECT_FALSE(RectLayout::ContainsScreenPoint(child->transform(), {545.f, 765.f}));

    // Without a canvas above it a rectangle has no place on the screen: the bounds are empty and
    // the containment test answers false instead of failing.
    auto loose = GameObject::CreateUI("loose");
    EXPECT_FALSE(RectLayout::ScreenBounds(loose->transform()).has_value());
    EXPECT_FALSE(RectLayout::ContainsScreenPoint(loose->transform(), {0.f, 0.f}));
    // Squashed to nothing: no point maps into it.
    Rect(panel).SetLocalScale({0.f, 1.f, 1.f});
    EXPECT_FALSE(RectLayout::ScreenToLocal(child->transform(), {345.f, 765.f}).has_value());
}

// One batch answers for siblings and cousins that share ancestors (a turned, scaled panel with
// stretched children): each answer must be the one asked alone, at points inside, on and beyond
// the edges, and for a rectangle under no canvas.
TEST_F(RectLayoutTest, BatchAnswersAsEachRectangleAlone) {
    auto panel = GameObject::CreateUI("panel", &canvas_->transform());
    Rect(panel).SetSizeDelta({400.f, 300.f});
    // An off-centre pivot, a turn and unequal scales together make the order in which the
    // transforms are combined matter, so a batch that composed them differently would show up.
    Rect(panel).SetPivot({0.25f, 0.75f});
    Rect(panel).SetLocalEulerAngles({0.f, 0.f, 30.f});
    Rect(panel).SetLocalScale({1.5f, 0.5f, 1.f});
    std::vector<Ref<GameObject>> rects;
    for (int i = 0; i < 4; ++i) {
        auto row = GameObject::CreateUI("row", &panel->transform());
        // Row i takes the i-th quarter of the panel's height. For i = 1 the anchors run from 0.25
        // to 0.5, which is 75 units, less 10 from the size delta: 65 high and 400 - 20 = 380 wide.
        Rect(row).SetAnchorMin({0.f, 0.25f * static_cast<float>(i)});
        Rect(row).SetAnchorMax({1.f, 0.25f * static_cast<float>(i + 1)});
        Rect(row).SetSizeDelta({-20.f, -10.f});
        auto cell = GameObject::CreateUI("cell", &row->transform());
        Rect(cell).SetSizeDelta({60.f, 30.f});
        // The cells move 40 units further right in each row, so a result wrongly reused from
        // another row's cell would not match.
        Rect(cell).SetAnchoredPosition({40.f * static_cast<float>(i), 0.f});
        rects.push_back(row);
        rects.push_back(cell);
    }
    rects.push_back(GameObject::CreateUI("loose"));
    int inside = 0;
    for (float x = 200.f; x <= 900.f; x += 35.f) {
        for (float y = 600.f; y <= 1300.f; y += 35.f) {
            // A batch is tied to one screen point, so each grid point gets its own, and all nine
            // rectangles are asked of that same batch.
            RectLayoutBatch batch({x, y});
            for (const auto& r : rects) {
                const bool alone = RectLayout::ContainsScreenPoint(r->transform(), {x, y});
                EXPECT_EQ(batch.ContainsScreenPoint(r->transform()), alone)
                    << r->name() << " at " << x << ", " << y;
                // Away from the edges, the same answer as mapping the point through the
                // rectangle's whole screen map.
                const engine::Rect box = RectLayout::LocalRect(r->transform());
                if (auto local = RectLayout::ScreenToLocal(r->transform(), {x, y})) {
                    // Within 0.01 units of an edge, rounding may put the point on either side, so
                    // neither flag is set there and only the agreement between batch and single
                    // answer is checked.
                    const float margin = 0.01f;
                    const bool wellInside =
                        local->x > box.xMin() + margin && local->x < box.xMax() - margin &&
                        local->y > box.yMin() + margin && local->y < box.yMax() - margin;
                    const bool wellOutside =
                        local->x < box.xMin() - margin || local->x > box.xMax() + margin ||
                        local->y < box.yMin() - margin || local->y > box.yMax() + margin;
                    if (wellInside || wellOutside) {
                        // Exactly one of the two flags is true here, so comparing with
                        // `wellInside` alone covers both outcomes.
                        EXPECT_EQ(alone, wellInside) << r->name() << " at " << x << ", " << y;
                    }
                } else {
                    // Reached by the loose rectangle, which has no screen map; the answer must
                    // then be false.
                    EXPECT_FALSE(alone) << r->name();
                }
                inside += alone ? 1 : 0;
            }
        }
    }
    // Without this count the comparisons could all pass on false == false, for instance if the
    // layout moved away from the grid.
    EXPECT_GT(inside, 50);  // the grid does reach into the rectangles
}

// Text as written, and what should remain of it once the recognised tags are gone.
struct TagCase {
    const char* text;
    const char* visible;
};

class LabelTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(LabelTagTest, VisibleText) {
    EXPECT_EQ(Label::StripTags(GetParam().text), GetParam().visible);
}

// An opening tag needs no closing partner, and a size or colour may carry a value. Angle brackets
// that form no tag stay: a space after the bracket, nothing between the brackets, or no closing
// bracket. In the last case the inner `<i>` goes and leaves `<b>`, which stays because the result
// is not scanned a second time.
INSTANTIATE_TEST_SUITE_P(Tags, LabelTagTest,
                         ::testing::Values(TagCase{"<b>Level</b> 5", "Level 5"},
                                           TagCase{"<color=#FF0000>75</color> Brain", "75 Brain"},
                                           TagCase{"<#ffcc00>gold", "gold"},
                                           TagCase{"<size=120%><i>big</i></size>", "big"},
                                           TagCase{"a < b > c", "a < b > c"}, TagCase{"3<5", "3<5"},
                                           TagCase{"<>", "<>"},
                                           TagCase{"<b unclosed", "<b unclosed"},
                                           TagCase{"<b<i>>x", "<b>x"}));

// The text is set once and only the switch changes, so the tags must survive in the stored text
// and visibleText must follow the current setting.
TEST(LabelTest, RichTextOffShowsTagsAsWritten) {
    Label label;
    label.SetText("<b>x</b>");
    EXPECT_EQ(label.visibleText(), "x");
    label.SetRichText(false);
    EXPECT_EQ(label.visibleText(), "<b>x</b>");
}

TEST(WidgetValueTest, FillAndAlphaAreClamped) {
    Image image;
    CanvasGroup group;
    struct Clamp {
        float in, out;
    };
    // NaN needs its own case: it compares false with both limits, so a plain min/max clamp can let
    // it through. Here it must become 0. The other values are exact in binary, so EXPECT_EQ is
    // enough.
    for (Clamp c :
         {Clamp{0.25f, 0.25f}, Clamp{-1.f, 0.f}, Clamp{3.f, 1.f}, Clamp{std::nanf(""), 0.f}}) {
        image.SetFillAmount(c.in);
        group.SetAlpha(c.in);
        EXPECT_EQ(image.fillAmount(), c.out);
        EXPECT_EQ(group.alpha(), c.out);
    }
    // Setting the fill leaves the defaults of a new image alone: white, and a target for raycasts.
    EXPECT_EQ(image.color(), Color::white());
    EXPECT_TRUE(image.raycastTarget());
}

// The leaf has no group of its own, so each answer comes from the groups above it. Alphas
// multiply, 0.5 * 0.5 = 0.25, while a single group that says no is enough to switch interaction
// off.
TEST_F(RectLayoutTest, CanvasGroupsCombineDownTheTree) {
    auto outer = GameObject::CreateUI("outer", &canvas_->transform());
    auto inner = GameObject::CreateUI("inner", &outer->transform());
    auto leaf = GameObject::CreateUI("leaf", &inner->transform());
    auto outerGroup = outer->AddComponent<CanvasGroup>();
    auto innerGroup = inner->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    outerGroup->SetInteractable(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(*leaf));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*leaf));

    // The inner group still counts; only those above it drop out. Alpha is therefore 0.5, not 1,
    // and the outer group's ban on interaction no longer reaches the leaf.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.5f);

    // Parents must count again before the next step, or the leaf would be interactable for the old
    // reason and disabling the outer group would prove nothing.
    innerGroup->SetIgnoreParentGroups(false);
    outerGroup->SetEnabled(false);  // a disabled group has no say
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));
    innerGroup->SetBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*leaf));
    // Groups act downwards only: the inner group's setting does not touch its parent.
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*outer));
}

// The nested canvas keeps its own order of 9 all along, but sortingCanvas points to the root, with
// order 3, until overriding is turned on.
TEST_F(RectLayoutTest, NestedCanvasesSortWithTheirRootUnlessOverriding) {
    canvas_->GetComponent<Canvas>()->SetSortingOrder(3);
    auto view = GameObject::CreateUI("view", &canvas_->transform());
    auto nested = view->AddComponent<Canvas>();
    nested->SetSortingOrder(9);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->sortingCanvas().sortingOrder(), 3);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->sortingCanvas().sortingOrder(), 9);
    // Overriding changes the sorting only; the root canvas remains the same.
    EXPECT_EQ(&nested->rootCanvas(), canvas_->GetComponent<Canvas>().get());

    EXPECT_TRUE(nested->IsShown());
    // The nested canvas itself stays enabled; it is hidden because the canvas above it is off.
    canvas_->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(nested->IsShown());
}

TEST(WidgetReflectionTest, DesignerFieldsAreFoundByNameAndKeepTheirLimits) {
    // Looks the field up by name and writes it through the reflected setter. The EXPECTs do not
    // stop the lambda, so the null checks after them are what prevent a crash on an unknown type
    // or field; it then returns false. ASSERT cannot be used here, since it returns no value.
    auto set = [](Object& target, const char* field, reflect::Value value) {
        const reflect::TypeInfo* type = reflect::Registry::Of(target);
        EXPECT_NE(type, nullptr);
        const reflect::FieldInfo* f = type != nullptr ? type->FindField(field) : nullptr;
        EXPECT_NE(f, nullptr) << field;
        return f != nullptr && f->Set(type->FromObject(&target), value);
    };
    auto group = std::make_shared<CanvasGroup>();
    // Set reports true although 2.0 is stored as 1: success means the value was accepted, not kept
    // unchanged. Reflected writes obey the same limits as the ordinary setters.
    EXPECT_TRUE(set(*group, "alpha", 2.0));
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(set(*group, "blocksRaycasts", false));
    EXPECT_FALSE(group->blocksRaycasts());
    auto image = std::make_shared<Image>();
    EXPECT_TRUE(set(*image, "fillAmount", -0.5));
    EXPECT_EQ(image->fillAmount(), 0.f);
    EXPECT_TRUE(set(*image, "color", Color::red()));  // from Graphic
    EXPECT_EQ(image->color(), Color::red());
    auto canvas = std::make_shared<Canvas>();
    EXPECT_TRUE(set(*canvas, "sortingOrder", std::int64_t{7}));
    EXPECT_EQ(canvas->sortingOrder(), 7);
    auto label = std::make_shared<Label>();
    EXPECT_TRUE(set(*label, "text", std::string("<b>9</b>")));
    EXPECT_EQ(label->visibleText(), "9");
    auto scaler = std::make_shared<CanvasScaler>();
    EXPECT_TRUE(set(*scaler, "referenceResolution", Vec2{1080.f, 1920.f}));
    EXPECT_EQ(scaler->referenceResolution(), (Vec2{1080.f, 1920.f}));
}

}  // namespace
