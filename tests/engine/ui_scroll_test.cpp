// The scroll view and the recycling list: finger drags (with the click taken away from a button
// under a scrolling finger), elastic edges, inertia, normalized positions, scroll-to, and the
// list's geometric model with recycled cell views.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Drives a scroll view with scripted pointer events and counted frames, and checks where its
// content ends up. ScrollTest builds the view and a drag helper; the later fixtures extend it, one
// to change a view at rest, the other to put a list on the same view and feed it cell sizes
// through a delegate. Most expected positions come from one sum: content height less view height,
// 3000 - 1000, leaves 2000 to scroll. Springs, flings and timed scrolls advance with the frames,
// so the number of steps is part of each expectation.
RectTransform& Rect(const Ref<GameObject>& go) {
    return dynamic_cast<RectTransform&>(go->transform());
}

// A 1080 x 1000 scroll view at the bottom of a 1080 x 1920 screen; its content is 3000 tall,
// top-anchored, so content position y is the distance scrolled down.
class ScrollTest : public trickbox::testing::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        canvas_ = GameObject::CreateUI("canvas");
        canvas_->AddComponent<Canvas>();
        canvas_->AddComponent<GraphicRaycaster>();
        view_ = GameObject::CreateUI("scroll", &canvas_->transform());
        RectTransform& v = Rect(view_);
        v.SetAnchorMin({0.f, 0.f});
        v.SetAnchorMax({0.f, 0.f});
        v.SetPivot({0.f, 0.f});
        v.SetSizeDelta({1080.f, 1000.f});
        // The content has no graphic, so this image is what a finger on the empty view hits.
        view_->AddComponent<Image>();
        content_ = GameObject::CreateUI("content", &view_->transform());
        RectTransform& c = Rect(content_);
        // The anchors span the view's width along its top edge, so a size delta of 0 in x makes
        // the content as wide as the view.
        c.SetAnchorMin({0.f, 1.f});
        c.SetAnchorMax({1.f, 1.f});
        c.SetPivot({0.5f, 1.f});
        c.SetSizeDelta({0.f, 3000.f});
        scroll_ = view_->AddComponent<ScrollRect>();
        scroll_->content = Ref<RectTransform>(&c);
    }

    float Y() const { return scroll_->contentPosition().y; }

    // A finger down at `from`, moved in `steps` frames to `to`, then lifted (optionally after
    // holding still for `hold` frames).
    void Drag(Vec2 from, Vec2 to, int steps, int hold = 0) {
        PointerEvents::Down(from);
        Step();
        // Counting from 1 makes the last move land exactly on the target: 300 to 700 in 4 steps
        // goes through 400, 500 and 600. The cast avoids integer division, which would give 0
        // until the last step.
        for (int i = 1; i <= steps; ++i) {
            PointerEvents::Move(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
            Step();
        }
        Step(hold);
        PointerEvents::Up(to);
    }

    Ref<GameObject> canvas_, view_, content_;
    Ref<ScrollRect> scroll_;
};

TEST_F(ScrollTest, FingerDragMovesContentVerticallyOnlyAndTakesTheClickAway) {
    // Without inertia the content stops where the finger leaves it, so the distance can be checked
    // exactly.
    scroll_->inertia = false;
    auto buttonGo = GameObject::CreateUI("button", &content_->transform());
    // As large as the content, so the presses below land on the button and not on the view.
    Rect(buttonGo).SetSizeDelta({1080.f, 3000.f});
    buttonGo->AddComponent<Image>();
    int clicks = 0;
    buttonGo->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    PointerEvents::Tap({500.f, 500.f});
    EXPECT_EQ(clicks, 1) << "a tap inside a scroll view still clicks";

    Drag({500.f, 300.f}, {560.f, 700.f}, 4);
    // The finger travelled from 300 to 700, and all 400 count, including the part before the drag
    // was recognised. The 60 sideways are ignored.
    EXPECT_NEAR(Y(), 400.f, 0.01f);
    EXPECT_EQ(scroll_->contentPosition().x, 0.f) << "horizontal scrolling is off";
    EXPECT_EQ(clicks, 1) << "a finger that scrolled clicks nothing";

    PointerEvents::Down({500.f, 300.f});
    // Five units are too few to count as a drag, so the press stays with the button and the
    // content does not move.
    PointerEvents::Move({500.f, 305.f});  // within the drag threshold
    PointerEvents::Up({500.f, 305.f});
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(Y(), 400.f, 0.01f);
}

TEST_F(ScrollTest, ElasticEdgeStretchesLessThanTheFingerAndSpringsBack) {
    // The content is at its start, so a pull of 400 downwards goes entirely past the edge and
    // makes the position negative.
    Drag({500.f, 700.f}, {500.f, 300.f}, 4, 10);  // pulls down past the top edge
    EXPECT_LT(Y(), -50.f);
    EXPECT_GT(Y(), -400.f) << "past the edge the content follows the finger less";
    Step(60);
    EXPECT_NEAR(Y(), 0.f, 0.01f);
    // Compared exactly: a view that has sprung back must be truly at rest, not creeping on at a
    // tiny speed.
    EXPECT_EQ(scroll_->velocity(), Vec2{});

    scroll_->movementType = ScrollMovementType::Clamped;
    Drag({500.f, 700.f}, {500.f, 300.f}, 4, 10);
    EXPECT_NEAR(Y(), 0.f, 0.01f) << "a clamped view stops at the edge";
}

TEST_F(ScrollTest, InertiaCarriesAFlingOnAndSlowsToAStop) {
    Drag({500.f, 200.f}, {500.f, 600.f}, 4);  // fast: 100 units a frame
    const float released = Y();
    Step();
    const float v1 = scroll_->velocity().y;
    EXPECT_GT(v1, 1000.f);
    Step(10);
    EXPECT_GT(Y(), released + 100.f);
    EXPECT_LT(scroll_->velocity().y, v1);
    Step(600);
    EXPECT_EQ(scroll_->velocity(), Vec2{});
    EXPECT_GE(Y(), 0.f);
    EXPECT_LE(Y(), 2000.f + 0.01f) << "an elastic view settles inside the content";

    scroll_->inertia = false;
    // Starts well inside the range, so that no edge can push the content back and be mistaken for
    // inertia.
    scroll_->SetContentPosition({0.f, 500.f});
    Drag({500.f, 200.f}, {500.f, 600.f}, 4);
    const float still = Y();
    Step(30);
    EXPECT_EQ(Y(), still) << "without inertia the content stops on release";
}

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    // The position is (1 - normalized) * 2000: 0.25 gives 1500, and 1 is the top.
    struct Case {
        float normalized, y;
    } cases[] = {{1.f, 0.f}, {0.f, 2000.f}, {0.5f, 1000.f}, {0.25f, 1500.f}};
    for (const Case& c : cases) {
        scroll_->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(Y(), c.y, 0.01f) << c.normalized;
        EXPECT_NEAR(scroll_->verticalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // 800 of content in a view of 1000 leaves no range to divide by, so the normalized position
    // must come out as a plain 0.
    Rect(content_).SetSizeDelta({0.f, 800.f});  // smaller than the view: nothing to scroll
    EXPECT_EQ(scroll_->verticalNormalizedPosition(), 0.f);
    // The offset is the correction still due; adding it to the current position gives 0, the top.
    EXPECT_NEAR(scroll_->CalculateOffset().y, -Y(), 0.01f) << "it rests at the top";
}

TEST_F(ScrollTest, ScrollToTweensLinearlyAndAFingerStopsIt) {
    std::vector<Vec2> changes;
    auto sub148 = scroll_->onValueChanged.Add([&](Vec2 n) { changes.push_back(n); });
    // The target is normalized, so 0 in y means the bottom, at position 2000.
    scroll_->ScrollTo({0.f, 0.f}, 0.5f);
    Step(15, 1.f / 60.f);
    // Linear motion covers about 67 units a frame here, so a tolerance of 20 still catches a
    // scroll that is one frame early or late.
    EXPECT_NEAR(Y(), 1000.f, 20.f) << "half way after half the time";
    Step(30);
    EXPECT_NEAR(Y(), 2000.f, 0.01f);
    EXPECT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.f, 1e-5f);

    scroll_->ScrollTo({0.f, 1.f}, 1.f);
    Step(10);
    PointerEvents::Down({500.f, 500.f});
    PointerEvents::Move({500.f, 520.f});
    // After 10 of 60 frames the content is near 1667, far from both edges, so nothing but the
    // scroll itself could still move it.
    const float held = Y();
    Step(30);
    EXPECT_NEAR(Y(), held, 0.01f) << "a drag kills the scroll";
    PointerEvents::Up({500.f, 520.f});
}

// A view that came to rest still moves once what it is measured against changes. Each case
// rests with the content at the bottom (y 2000), makes one change, and expects the content to
// settle back inside the view.
struct RestCase {
    const char* change;
    ScrollMovementType type;
    void (*before)(ScrollTest&);  // set up before the view rests
    void (*apply)(ScrollTest&);
    // An elastic view needs time to spring back, while a clamped one must be right after a single
    // frame.
    int frames;
    float y;
};

class ScrollRestTest : public ScrollTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(ScrollRestTest, ARestingViewStillSnapsOrClampsAfterAChange) {
    const RestCase& c = GetParam();
    scroll_->movementType = c.type;
    scroll_->SetContentPosition({0.f, 2000.f});
    // Runs after the content was put at the bottom, so a case can replace that starting position.
    if (c.before != nullptr)
        c.before(*this);
    Step(3);
    const float rested = Y();
    Step(3);
    // An assertion, because a view still moving on its own would make the result after the change
    // meaningless. The first three frames let it settle, the next three must not move it.
    ASSERT_EQ(Y(), rested) << "at rest before the change";
    ASSERT_EQ(scroll_->velocity(), Vec2{});

    c.apply(*this);
    Step(c.frames);
    EXPECT_NEAR(Y(), c.y, 0.01f) << c.change;
    EXPECT_EQ(scroll_->velocity(), Vec2{}) << c.change;
}

// The end of the range moves to 2500 - 1000 = 1500, which leaves a content at 2000 hanging 500
// past it.
void ShrinkContent(ScrollTest& t) {
    Rect(t.content_).SetSizeDelta({0.f, 2500.f});
}

// A viewport of 1500 moves the end to 3000 - 1500 = 1500, as shrinking the content does. Where the
// content itself is pushed to 2600, the range is unchanged and it must return to 2000.
INSTANTIATE_TEST_SUITE_P(
    Changes, ScrollRestTest,
    ::testing::Values(
        RestCase{"the content shrinks", ScrollMovementType::Elastic, nullptr, ShrinkContent, 60,
                 1500.f},
        RestCase{"a clamped view's content shrinks", ScrollMovementType::Clamped, nullptr,
                 ShrinkContent, 1, 1500.f},
        RestCase{"the viewport grows", ScrollMovementType::Elastic, nullptr,
                 [](ScrollTest& t) { Rect(t.view_).SetSizeDelta({1080.f, 1500.f}); }, 60,
                 1500.f},
        RestCase{"the content is placed past its end", ScrollMovementType::Elastic, nullptr,
                 [](ScrollTest& t) { Rect(t.content_).SetAnchoredPosition({0.f, 2600.f}); },
                 60, 2000.f},
        RestCase{"the content's own position moves it up", ScrollMovementType::Elastic, nullptr,
                 [](ScrollTest& t) {
                     t.content_->transform().SetLocalPosition({0.f, 300.f, 0.f});
                 },
                 60, 1700.f},
        RestCase{"the screen grows under a view that stretches with it",
                 ScrollMovementType::Elastic,
                 [](ScrollTest& t) {
                     // Anchored to the bottom and the top, the view's height is the screen's plus
                     // the size delta. On a screen of 2420 that is 2420 - 920 = 1500.
                     Rect(t.view_).SetAnchorMax({0.f, 1.f});
                     Rect(t.view_).SetSizeDelta({1080.f, -920.f});  // 1000 tall on 1920
                 },
                 [](ScrollTest&) { Screen::SetSize(1080, 2420); }, 60, 1500.f},
        RestCase{"an unrestricted view past its end becomes elastic",
                 ScrollMovementType::Unrestricted,
                 [](ScrollTest& t) { t.scroll_->SetContentPosition({0.f, 2600.f}); },
                 [](ScrollTest& t) { t.scroll_->movementType = ScrollMovementType::Elastic; },
                 60, 2000.f}),
    [](const ::testing::TestParamInfo<RestCase>& info) {
        // The descriptions contain spaces and apostrophes, which test names do not allow, so the
        // index serves as the name.
        return "Case" + std::to_string(info.index);
    });

// ---- The recycling list ----

class Cell : public RecyclingCellView {
  public:
    int refreshed = 0;
    void RefreshCellView() override { ++refreshed; }
    TB_REFLECT(Cell, "tests", RecyclingCellView) {}
};

// The list's data source: the vector's length is the number of cells and its entries are their
// sizes. The tests edit the vector and then call ReloadData so that the list takes up the new
// sizes.
class SizedDelegate : public IRecyclingListDelegate {
  public:
    std::vector<float> sizes;
    Ref<RecyclingCellView> cellTemplate;
    std::vector<int> asked;
    int GetNumberOfCells(RecyclingScrollList&) override { return static_cast<int>(sizes.size()); }
    float GetCellViewSize(RecyclingScrollList&, int i) override {
        // The index is not checked, so the list must ask for nothing outside 0 to the count less
        // one.
        return sizes[static_cast<std::size_t>(i)];
    }
    Ref<RecyclingCellView> GetCellView(RecyclingScrollList& list, int i, int) override {
        asked.push_back(i);
        // Asking the list rather than creating an object is what lets views that scrolled out be
        // used again.
        return list.GetCellView(cellTemplate);
    }
};

class RecyclingListTest : public ScrollTest {
  public:
    void SetUp() override {
        ScrollTest::SetUp();
        // The template hangs under the canvas and not under the content, so the children counted
        // there are cell views and nothing else. It is switched off after the component is added,
        // to serve as a pattern without being shown.
        auto templateGo = GameObject::CreateUI("cellTemplate", &canvas_->transform());
        delegate_.cellTemplate = templateGo->AddComponent<Cell>();
        templateGo->SetActive(false);
        list_ = view_->AddComponent<RecyclingScrollList>();
        list_->SetDelegate(&delegate_);
        subs_.push_back(list_->onCellViewVisibilityChanged.Add([this](Ref<RecyclingCellView> v) {
            // "+3" means that cell 3 got a view, "-3" that it lost it.
            events_.push_back((v->active ? "+" : "-") + std::to_string(v->dataIndex));
        }));
    }
    void TearDown() override {
        // The list was given the bare address of a fixture member, so it is cut off before the
        // engine is taken down.
        list_->SetDelegate(nullptr);
        ScrollTest::TearDown();
    }
    std::vector<int> ActiveIndices() const {
        std::vector<int> out;
        for (const auto& v : list_->ActiveCellViews())
            out.push_back(v->dataIndex);
        // Reused views need not be listed in the order of their cells, so the indices are sorted
        // before comparing.
        std::sort(out.begin(), out.end());
        return out;
    }

    SizedDelegate delegate_;
    Ref<RecyclingScrollList> list_;
    std::vector<std::string> events_;
    std::vector<Subscription> subs_;
};

TEST_F(RecyclingListTest, OnlyVisibleCellsHaveViewsAndLeavingViewsAreReused) {
    delegate_.sizes = std::vector<float>(10, 300.f);
    list_->spacing = 0.f;
    list_->ReloadData();
    EXPECT_EQ(list_->ContentSize(), 3000.f);
    EXPECT_EQ(list_->ScrollSize(), 2000.f);
    // The range includes both ends. The view shows 0 to 1000, and cell 3, starting at 900, is
    // partly in it.
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(events_, (std::vector<std::string>{"+0", "+1", "+2", "+3"}));

    // Cell 2 sits 600 below the content's top.
    auto cell2 = list_->GetCellViewAtDataIndex(2);
    ASSERT_TRUE(cell2);
    EXPECT_EQ(Rect(Ref<GameObject>(&cell2->gameObject())).anchoredPosition().y, -600.f);

    events_.clear();
    list_->SetScrollPosition(1500.f);  // shows 1500..2500: cells 5 to 8
    // Cell 4 ends exactly at 1500 and is out, since touching the edge does not count as visible.
    // Cell 8 spans 2400 to 2700 and is cut by the lower edge.
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{5, 8}));
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(events_.size(), 8u) << "four views left, four came";
    EXPECT_FALSE(list_->GetCellViewAtDataIndex(2));
    EXPECT_EQ(content_->transform().childCount(), 4) << "views were reused, not added";
    // The four views that left were all taken up again by the four cells that came, so none is
    // waiting.
    EXPECT_EQ(list_->RecycledCount(), 0u);

    list_->SetScrollPosition(99999.f);
    EXPECT_EQ(list_->ScrollPosition(), 2000.f) << "clamped to the end";
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{6, 9}));

    list_->RefreshActiveCellViews();
    for (const auto& v : list_->ActiveCellViews())
        EXPECT_GE(dynamic_cast<Cell&>(*v).refreshed, 1);
}

TEST_F(RecyclingListTest, GeometryWithPaddingSpacingAndUnevenSizes) {
    delegate_.sizes = {100.f, 500.f, 50.f, 2000.f};
    list_->paddingTop = 20.f;
    list_->paddingBottom = 30.f;
    list_->spacing = 10.f;
    list_->ReloadData();
    // A cell starts where the previous one ends plus the spacing: 20 + 100 + 10 = 130, then 130 +
    // 500 + 10 = 640, then 640 + 50 + 10 = 700. The last ends at 2700, and the lower padding,
    // without another spacing, makes 2730.
    const float starts[] = {20.f, 130.f, 640.f, 700.f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list_->CellStart(i), starts[i]) << i;
    EXPECT_EQ(list_->ContentSize(), 2730.f);
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{0, 3}));
    list_->SetScrollPosition(695.f);
    // The top edge lies in the gap between cells 2 and 3, so the range starts with the cell after
    // the gap.
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{3, 3})) << "cell 2 ends at 690";

    delegate_.sizes.clear();
    list_->ReloadData();
    // With no cells there is no valid index, so both ends of the range are -1.
    EXPECT_EQ(list_->VisibleRange(), (std::pair<int, int>{-1, -1}));
    EXPECT_TRUE(list_->ActiveCellViews().empty());
}

TEST_F(RecyclingListTest, JumpToDataIndexPlacesTheLeadingEdgeWithOffset) {
    delegate_.sizes = std::vector<float>(10, 300.f);
    list_->ReloadData();
    struct Case {
        int index;
        float offset, expected;
    } cases[] = {{4, 0.f, 1200.f}, {4, -300.f, 900.f}, {0, -100.f, 0.f}, {9, 0.f, 2000.f}};
    for (const Case& c : cases) {
        int done = 0;
        // A duration of 0 jumps at once, and the callback has run by the time the call returns.
        EXPECT_TRUE(list_->JumpToDataIndex(c.index, c.offset, 0.f, [&] { ++done; }));
        EXPECT_EQ(list_->ScrollPosition(), c.expected) << c.index << " " << c.offset;
        EXPECT_EQ(done, 1);
    }
    EXPECT_FALSE(list_->JumpToDataIndex(10));
    EXPECT_FALSE(list_->JumpToDataIndex(-1));

    list_->SetScrollPosition(0.f);
    int done = 0;
    list_->JumpToDataIndex(5, 0.f, 0.2f, [&] { ++done; });
    // 0.2 seconds are 12 frames: after 6 the scroll is under way and the callback must still wait,
    // and 10 more take it past the end.
    Step(6);
    EXPECT_GT(list_->ScrollPosition(), 0.f);
    EXPECT_LT(list_->ScrollPosition(), 1500.f);
    EXPECT_EQ(done, 0);
    Step(10);
    EXPECT_EQ(list_->ScrollPosition(), 1500.f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(list_->GetCellViewAtDataIndex(5));

    list_->SetInteractable(false);
    Drag({500.f, 200.f}, {500.f, 600.f}, 4);
    EXPECT_EQ(list_->ScrollPosition(), 1500.f) << "a list that is not interactable ignores drags";
}

TEST_F(RecyclingListTest, DraggingTheListRecyclesAsItScrolls) {
    delegate_.sizes = std::vector<float>(20, 400.f);
    list_->ReloadData();
    scroll_->inertia = false;
    Drag({500.f, 100.f}, {500.f, 900.f}, 8);
    EXPECT_NEAR(list_->ScrollPosition(), 800.f, 0.01f);
    // 800 to 1800 is in view. Cell 1 ends at 800 and is gone, and cell 4 starts at 1600.
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{2, 3, 4}));
    // On the way, at 300 for instance, cells 0 to 3 are in view together, so four views are needed
    // at most.
    EXPECT_LE(content_->transform().childCount(), 4);
}

}  // namespace
