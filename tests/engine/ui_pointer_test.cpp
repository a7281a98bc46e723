// Pointer input on the UI: the raycast (which graphic is on top by sorting order, then hierarchy
// order, and every setting that lets a pointer pass through to the graphic beneath) and the
// delivery of down, up, click, enter and exit to handler components.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A portrait screen with a root canvas and a full-screen view canvas inside it, both with
// raycasters. Images are placed in pixels from the bottom left of their parent.
class UiPointerTest : public trickbox::testing::EngineTest {
  public:
    // The view is a canvas nested in the root canvas. An image placed under it therefore answers
    // to the view's own canvas and raycaster, while anything done to the root canvas still affects
    // it from above. Most tests put their images into one of these two, and add a further root
    // canvas where something independent of both is needed.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        canvas_ = MakeCanvas("canvas", 0);
        view_ = GameObject::CreateUI("view", &canvas_->transform());
        view_->AddComponent<Canvas>();
        view_->AddComponent<GraphicRaycaster>();
        Stretch(view_);
    }

    // The object gets no parent, so it is a root of its own and competes with other roots by
    // sorting order first. Without the raycaster its images could not be hit.
    static Ref<GameObject> MakeCanvas(const std::string& name, int order) {
        auto go = GameObject::CreateUI(name);
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        go->AddComponent<GraphicRaycaster>();
        return go;
    }
    // Casting to a reference throws std::bad_cast if the object has no rectangle, so a wrongly
    // built object fails at once. Inside the class this name hides the engine's type of the same
    // name, which is why MakeImage spells out engine::Rect.
    static RectTransform& Rect(const Ref<GameObject>& go) {
        return dynamic_cast<RectTransform&>(go->transform());
    }
    // With the anchors on opposite corners the size is the parent's plus the size delta, so a
    // delta of zero makes the rectangle fill its parent exactly.
    static void Stretch(const Ref<GameObject>& go) {
        Rect(go).SetAnchorMin({0.f, 0.f});
        Rect(go).SetAnchorMax({1.f, 1.f});
        Rect(go).SetSizeDelta({0.f, 0.f});
    }
    // Both anchors and the pivot sit at the bottom left, so the position is the distance of the
    // image's lower left corner from the parent's, and the delta is the plain size. {100, 100,
    // 300, 300} covers 100 to 400 on both axes.
    static Ref<Image> MakeImage(const std::string& name, Transform& parent, engine::Rect px) {
        auto go = GameObject::CreateUI(name, &parent);
        RectTransform& r = Rect(go);
        r.SetAnchorMin({0.f, 0.f});
        r.SetAnchorMax({0.f, 0.f});
        r.SetPivot({0.f, 0.f});
        r.SetAnchoredPosition({px.x, px.y});
        r.SetSizeDelta({px.width, px.height});
        return go->AddComponent<Image>();
    }
    // A miss becomes the word "none", so hits and misses can be compared in the same way.
    static std::string Top(Vec2 p) {
        auto hit = PointerEvents::Raycast(p);
        return hit ? hit->gameObject().name() : "none";
    }

    Ref<GameObject> canvas_, view_;
};

// ---- Raycast ----

TEST_F(UiPointerTest, LaterInTheHierarchyIsOnTop) {
    MakeImage("back", canvas_->transform(), {0.f, 0.f, 1080.f, 1920.f});
    auto front = MakeImage("front", canvas_->transform(), {100.f, 100.f, 200.f, 200.f});
    EXPECT_EQ(Top({150.f, 150.f}), "front");
    EXPECT_EQ(Top({500.f, 500.f}), "back");
    front->transform().SetAsFirstSibling();  // now drawn first, behind everything
    EXPECT_EQ(Top({150.f, 150.f}), "back");

    // The list runs from the topmost hit down, so the image just moved to the back comes second.
    auto all = PointerEvents::RaycastAll({150.f, 150.f});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->gameObject().name(), "front");
}

// Hierarchy order alone would put the later root on top. The test moves its order from below the
// first root's 0 to above it, and the winner must change with it.
TEST_F(UiPointerTest, HigherSortingOrderWinsOverHierarchy) {
    MakeImage("low", canvas_->transform(), {0.f, 0.f, 500.f, 500.f});
    auto dialog = MakeCanvas("dialog", -1);  // a later root with a lower order
    MakeImage("dialog image", dialog->transform(), {0.f, 0.f, 500.f, 500.f});
    EXPECT_EQ(Top({10.f, 10.f}), "low");
    dialog->GetComponent<Canvas>()->SetSortingOrder(5);
    EXPECT_EQ(Top({10.f, 10.f}), "dialog image");

    // The view canvas sorts with its root until it overrides the sorting.
    MakeImage("view image", view_->transform(), {0.f, 0.f, 500.f, 500.f});
    EXPECT_EQ(Top({10.f, 10.f}), "dialog image");
    auto nested = view_->GetComponent<Canvas>();
    nested->SetOverrideSorting(true);
    // With the override on, the view's own 6 is compared with the dialog's 5, no longer the root's
    // 0.
    nested->SetSortingOrder(6);
    EXPECT_EQ(Top({10.f, 10.f}), "view image");
}

// One way to let a pointer through. The change receives the fixture as well as the image, because
// some cases act on the canvases above it; those members are public so that the lambdas can reach
// them.
struct PassCase {
    const char* name;
    std::function<void(UiPointerTest&, const Ref<Image>&)> change;
};

// The test framework builds a new fixture for each parameter, so a canvas disabled or a component
// destroyed in one case does not carry over to the next.
class UiPassThroughTest : public UiPointerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(UiPassThroughTest, PointerReachesTheGraphicBeneath) {
    // A separate root, so cases that switch off the view or the root canvas leave this image able
    // to take the pointer.
    auto under = MakeCanvas("under", -10);
    MakeImage("beneath", under->transform(), {0.f, 0.f, 1080.f, 1920.f});
    auto top = MakeImage("top", view_->transform(), {100.f, 100.f, 300.f, 300.f});
    // Proves that the image did cover the point; otherwise the last check could pass without the
    // change having any effect. It also means a raycast has already run, so anything remembered
    // from it must not hide the change.
    EXPECT_EQ(Top({200.f, 200.f}), "top");
    GetParam().change(*this, top);
    EXPECT_EQ(Top({200.f, 200.f}), "beneath");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UiPassThroughTest,
    ::testing::Values(
        PassCase{"graphic disabled",
                 [](UiPointerTest&, const Ref<Image>& g) { g->SetEnabled(false); }},
        PassCase{"not a raycast target",
                 [](UiPointerTest&, const Ref<Image>& g) { g->SetRaycastTarget(false); }},
        PassCase{"object inactive",
                 [](UiPointerTest&, const Ref<Image>& g) { g->gameObject().SetActive(false); }},
        PassCase{"its canvas disabled",
                 [](UiPointerTest& t, const Ref<Image>&) {
                     t.view_->GetComponent<Canvas>()->SetEnabled(false);
                 }},
        PassCase{"a canvas above disabled",
                 [](UiPointerTest& t, const Ref<Image>&) {
                     // The nearest canvas, the view, stays enabled here: a disabled canvas further
                     // up must be enough to take the image out.
                     t.canvas_->GetComponent<Canvas>()->SetEnabled(false);
                 }},
        PassCase{"raycaster disabled",
                 [](UiPointerTest& t, const Ref<Image>&) {
                     t.view_->GetComponent<GraphicRaycaster>()->SetEnabled(false);
                 }},
        PassCase{"no raycaster on the nearest canvas",
                 [](UiPointerTest& t, const Ref<Image>&) {
                     // Destroyed at once, because no frame runs before the next raycast.
                     Object::DestroyImmediate(t.view_->GetComponent<GraphicRaycaster>().get());
                 }},
        PassCase{"group does not block",
                 [](UiPointerTest& t, const Ref<Image>&) {
                     // The group sits on the view, not on the image, so the setting has to be
                     // looked up through the parents.
                     t.view_->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                 }},
        PassCase{"moved away",
                 [](UiPointerTest&, const Ref<Image>& g) {
                     g->transform().SetLocalPosition({500.f, 0.f, 0.f});
                 }},
        PassCase{"shrunk to nothing",
                 [](UiPointerTest&, const Ref<Image>& g) {
                     // A scale of zero has no inverse, so the hit test has to treat this as a miss
                     // without relying on a division by the scale.
                     g->transform().SetLocalScale({0.f, 0.f, 1.f});
                 }},
        PassCase{"object destroyed",
                 [](UiPointerTest&, const Ref<Image>& g) {
                     // The image goes with its object, so the reference passed in must not be used
                     // after this; the test only asks for the top name again.
                     Object::DestroyImmediate(&g->gameObject());
                 }},
        PassCase{"moved under a canvas without raycaster",
                 [](UiPointerTest&, const Ref<Image>& g) {
                     auto bare = GameObject::CreateUI("bare");
                     // Order 3 would put the image above everything else here. It is still passed
                     // over, because its nearest canvas is now one without a raycaster.
                     bare->AddComponent<Canvas>()->SetSortingOrder(3);
                     g->transform().SetParent(&bare->transform(), false);
                 }},
        PassCase{"a canvas without raycaster added on it",
                 [](UiPointerTest&, const Ref<Image>& g) { g->gameObject().AddComponent<Canvas>(); }}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so everything else is replaced:
        // "not a raycast target" becomes "not_a_raycast_target". The cast matters because
        // std::isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& c : n)
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        return n;
    });

// The changes are made to the panel, an ancestor, and never to the image itself. A raycast that
// remembered the image's canvas would have to notice them all, and notice when they are taken
// back.
TEST_F(UiPointerTest, CanvasChangesAboveAGraphicReachTheNextRaycast) {
    auto panel = GameObject::CreateUI("panel", &view_->transform());
    Stretch(panel);
    MakeImage("top", panel->transform(), {100.f, 100.f, 300.f, 300.f});
    auto under = MakeCanvas("under", -10);
    MakeImage("beneath", under->transform(), {0.f, 0.f, 1080.f, 1920.f});
    EXPECT_EQ(Top({200.f, 200.f}), "top");

    // The new canvas is now the nearest one to the image, so the view's raycaster no longer speaks
    // for it.
    auto nested = panel->AddComponent<Canvas>();  // no raycaster of its own
    EXPECT_EQ(Top({200.f, 200.f}), "beneath");
    Object::DestroyImmediate(nested.get());
    EXPECT_EQ(Top({200.f, 200.f}), "top");

    auto bare = GameObject::CreateUI("bare");
    bare->AddComponent<Canvas>();
    // Moves the whole branch, image included, beneath a root that has no raycaster.
    panel->transform().SetParent(&bare->transform(), false);
    EXPECT_EQ(Top({200.f, 200.f}), "beneath");
    panel->transform().SetParent(&view_->transform(), false);
    EXPECT_EQ(Top({200.f, 200.f}), "top");
}

// All canvases here have order 0, so the order of the roots alone decides, and the later root
// wins.
TEST_F(UiPointerTest, HitsAcrossRootsAndScenesStackInLoadOrder) {
    auto first = MakeCanvas("first", 0);
    MakeImage("first image", first->transform(), {0.f, 0.f, 500.f, 500.f});
    auto second = MakeCanvas("second", 0);
    MakeImage("second image", second->transform(), {0.f, 0.f, 500.f, 500.f});
    EXPECT_EQ(Top({10.f, 10.f}), "second image");
    // Kept across scene changes: stacked after every loaded scene's roots.
    Object::DontDestroyOnLoad(first.get());
    EXPECT_EQ(Top({10.f, 10.f}), "first image");
    auto all = PointerEvents::RaycastAll({10.f, 10.f});
    // The fixture's own two canvases lie under the point as well but carry no graphic, so they add
    // no hits.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->gameObject().name(), "second image");
}

TEST_F(UiPointerTest, NonInteractableGroupsStillTakeThePointer) {
    // Added after the view, but drawn first.
    MakeImage("beneath", canvas_->transform(), {0.f, 0.f, 1080.f, 1920.f})
        ->transform()
        .SetAsFirstSibling();
    auto top = MakeImage("top", view_->transform(), {100.f, 100.f, 300.f, 300.f});
    auto group = view_->AddComponent<CanvasGroup>();
    // Neither this nor an alpha of zero affects the raycast; that takes SetBlocksRaycasts(false),
    // as in the cases above. An invisible, inert group still shields what lies beneath it.
    group->SetInteractable(false);
    group->SetAlpha(0.f);
    EXPECT_EQ(Top({200.f, 200.f}), "top");
    // The answer comes from the group on the view, found by going up from the image's object.
    EXPECT_FALSE(CanvasGroup::InteractableAt(top->gameObject()));
}

TEST_F(UiPointerTest, LabelsAreGraphicsToo) {
    auto panel = MakeImage("panel", canvas_->transform(), {0.f, 0.f, 400.f, 400.f});
    auto caption = GameObject::CreateUI("caption", &panel->transform());
    caption->AddComponent<Label>()->SetText("Level 5");
    Stretch(caption);
    // A child comes after its parent in drawing order, so the caption covers the panel. The other
    // point lies outside the panel's 400 pixels.
    EXPECT_EQ(Top({10.f, 10.f}), "caption");
    EXPECT_EQ(Top({500.f, 500.f}), "none");
}

// ---- Delivery ----

std::vector<std::string>* g_events = nullptr;

// Writes each event it receives to the shared list as the event followed by its object's name,
// such as "down panel". The list is a global because components are created without arguments.
// g_events must be set before the first event arrives, since Note uses it unchecked.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData& e) override {
        Note("click");
        // A copy, so a test can look at the data after the tap is over.
        lastClick = e;
    }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    PointerEventData lastClick;

  private:
    void Note(const std::string& what) { g_events->push_back(what + " " + gameObject().name()); }
};

// Only clicks, like a button.
class ClickOnly : public Behaviour, public IPointerClickHandler {
  public:
    void OnPointerClick(const PointerEventData&) override {
        g_events->push_back("click " + gameObject().name());
    }
};

// Fails in the middle of delivery, to show that one handler's exception does not stop the others.
class Throwing : public Behaviour, public IPointerDownHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("down broke"); }
};

class UiDeliveryTest : public UiPointerTest {
  protected:
    // Leaves three layers: a background without handlers over the whole screen, a recording panel
    // from 100 to 500 on both axes, and in its lower left corner an icon from 100 to 200 that has
    // no handler. A press at 150 hits the icon, one at 300 the bare panel, one at 900 the
    // background.
    void SetUp() override {
        UiPointerTest::SetUp();
        g_events = &events_;
        MakeImage("background", canvas_->transform(), {0.f, 0.f, 1080.f, 1920.f})
            ->transform()
            .SetAsFirstSibling();  // behind the view
        auto panel = MakeImage("panel", view_->transform(), {100.f, 100.f, 400.f, 400.f});
        panel->gameObject().AddComponent<Recorder>();
        icon_ = MakeImage("icon", panel->transform(), {0.f, 0.f, 100.f, 100.f});
    }
    void TearDown() override {
        // The list is a member of the fixture and dies with it, so the global must not keep
        // pointing there.
        g_events = nullptr;
        UiPointerTest::TearDown();
    }
    using Events = std::vector<std::string>;
    // Empties the list as it returns it, so the next expectation sees nothing but what happened
    // since.
    Events Take() { return std::exchange(events_, {}); }

    Ref<Image> icon_;
    Events events_;
};

TEST_F(UiDeliveryTest, TapOnAChildReachesTheHandlerAbove) {
    PointerEvents::Tap({150.f, 150.f});  // on the icon, inside the panel
    // The icon is hit but has no handler, so its parent answers. The closing exit shows that a tap
    // ends like a lifted finger, with the pointer over nothing.
    EXPECT_EQ(Take(),
              (Events{"enter panel", "down panel", "up panel", "click panel", "exit panel"}));
    EXPECT_FALSE(PointerEvents::IsDown());
}

TEST_F(UiDeliveryTest, ReleasedElsewhereGivesUpButNoClick) {
    PointerEvents::Down({150.f, 150.f});
    EXPECT_TRUE(PointerEvents::IsDown());
    // The hovered object is the graphic hit, not the ancestor that handles its events.
    EXPECT_EQ(PointerEvents::Hovered()->name(), "icon");
    PointerEvents::Move({300.f, 300.f});  // still on the panel: no change of enter
    PointerEvents::Move({900.f, 900.f});  // off the panel
    // The release still goes to the panel that took the press, though the pointer left it; the
    // click does not. The exit precedes it because it was already sent by the move.
    PointerEvents::Up({900.f, 900.f});
    EXPECT_EQ(Take(), (Events{"enter panel", "down panel", "exit panel", "up panel"}));

    PointerEvents::Down({900.f, 900.f});
    PointerEvents::Move({150.f, 150.f});
    PointerEvents::Up({150.f, 150.f});  // pressed on the background, which takes no press
    // Entering depends on where the pointer is, not on where it was pressed. The panel is entered
    // and left, but gets neither the release nor a click.
    EXPECT_EQ(Take(), (Events{"enter panel", "exit panel"}));
}

TEST_F(UiDeliveryTest, ClickNeedsTheSameHandlerUnderThePointerAtRelease) {
    auto other = MakeImage("other", view_->transform(), {600.f, 100.f, 100.f, 100.f});
    other->gameObject().AddComponent<ClickOnly>();
    // This component handles no press, yet it gets its click: a click handler alone is enough to
    // be remembered as pressed.
    PointerEvents::Down({650.f, 150.f});
    PointerEvents::Up({650.f, 150.f});
    PointerEvents::Down({650.f, 150.f});
    // The panel handles clicks too, but it is not what was pressed. Without a move in between it
    // is not even entered, so this second press leaves no event at all.
    PointerEvents::Up({150.f, 150.f});  // released over the panel
    EXPECT_EQ(Take(), (Events{"click other"}));
}

TEST_F(UiDeliveryTest, DisabledHandlersAreSkippedAndTheNextOneUpTakesIt) {
    icon_->gameObject().AddComponent<Recorder>()->SetEnabled(false);
    auto panelRecorder = icon_->transform().parent()->gameObject().GetComponent<Recorder>();
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_EQ(Take(),
              (Events{"enter panel", "down panel", "up panel", "click panel", "exit panel"}));
    EXPECT_EQ(panelRecorder->lastClick.position, (Vec2{150.f, 150.f}));
    EXPECT_EQ(panelRecorder->lastClick.pointerPress->name(), "panel");
    // The two fields differ when a parent answers: pointerPress is the object whose handler took
    // the press, rawPointerPress the graphic that was hit.
    EXPECT_EQ(panelRecorder->lastClick.rawPointerPress->name(), "icon");
}

// Which objects have handlers is kept between taps; handlers added and removed on the graphic
// and above it must reach the next tap.
TEST_F(UiDeliveryTest, HandlersAddedAndRemovedReachTheNextTap) {
    // This tap makes the engine look up the handlers once, so that the later ones would show a
    // stale answer. Its events are thrown away.
    PointerEvents::Tap({150.f, 150.f});
    Take();
    auto own = icon_->gameObject().AddComponent<Recorder>();
    PointerEvents::Tap({150.f, 150.f});
    // Enter and exit go to all handlers on the way up, innermost first, while down, up and click
    // stop at the first one found.
    EXPECT_EQ(Take(), (Events{"enter icon", "enter panel", "down icon", "up icon", "click icon",
                              "exit icon", "exit panel"}));
    Object::DestroyImmediate(own.get());
    auto panel = icon_->transform().parent()->gameObject().GetComponent<Recorder>();
    Object::DestroyImmediate(panel.get());
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_EQ(Take(), Events{});
    // The view has no graphic of its own and still receives the events, as an ancestor of the
    // icon.
    view_->AddComponent<Recorder>();
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_EQ(Take(), (Events{"enter view", "down view", "up view", "click view", "exit view"}));
}

TEST_F(UiDeliveryTest, PointersAreTrackedApart) {
    PointerEvents::Down({150.f, 150.f}, 0);
    // This press lands on the background, which has no handlers, so the second pointer adds no
    // events. Its release must not end the press of pointer 0.
    PointerEvents::Down({900.f, 900.f}, 1);
    PointerEvents::Up({900.f, 900.f}, 1);
    EXPECT_TRUE(PointerEvents::IsDown(0));
    PointerEvents::Up({150.f, 150.f}, 0);
    EXPECT_EQ(Take(),
              (Events{"enter panel", "down panel", "up panel", "click panel", "exit panel"}));
}

TEST_F(UiDeliveryTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    // Now two components on the panel handle the press. The recorder must still get it, along with
    // the release and the click that follow, while the exception's text ends up in the log.
    icon_->transform().parent()->gameObject().AddComponent<Throwing>();
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_EQ(Take(),
              (Events{"enter panel", "down panel", "up panel", "click panel", "exit panel"}));
    EXPECT_TRUE(log_->Contains("down broke"));
}

TEST_F(UiDeliveryTest, AFreshEngineHasNoPointerDown) {
    PointerEvents::Down({150.f, 150.f});
    // Reset comes first, because a plain assignment would build the new engine while the old one
    // still exists. The pointer state is reached through static calls, so it has to end with the
    // engine it belongs to.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_FALSE(PointerEvents::IsDown());
    EXPECT_FALSE(PointerEvents::Hovered());
}

// ---- Widgets answering clicks ----

TEST_F(UiPointerTest, ButtonsAndTogglesAnswerClicksOnlyWhenInteractable) {
    auto panel = GameObject::CreateUI("panel", &view_->transform());
    Stretch(panel);
    auto group = panel->AddComponent<CanvasGroup>();
    auto buttonImage = MakeImage("button", panel->transform(), {100.f, 100.f, 200.f, 100.f});
    auto toggleImage = MakeImage("toggle", panel->transform(), {100.f, 400.f, 200.f, 100.f});
    auto button = buttonImage->gameObject().AddComponent<Button>();
    auto toggle = toggleImage->gameObject().AddComponent<Toggle>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    // The toggle starts switched on, so its first accepted click must turn it off.
    ASSERT_TRUE(toggle->isOn());

    PointerEvents::Tap({150.f, 150.f});
    PointerEvents::Tap({150.f, 450.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggle->isOn());

    group->SetInteractable(false);  // the group still takes the pointer, the widgets ignore it
    PointerEvents::Tap({150.f, 150.f});
    PointerEvents::Tap({150.f, 450.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggle->isOn());

    group->SetInteractable(true);
    // The group allows clicks again, so here the button's own switch alone has to refuse them.
    button->interactable = false;
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_EQ(clicks, 1);
}

// A text field: focused by a click only while interactable; typed text is cut at the limit in
// characters (not bytes), mirrored into its label, and each change, submit and end of editing is
// reported once with the text of that moment.
TEST_F(UiPointerTest, InputFieldTakesTypedTextWhileFocused) {
    auto panel = GameObject::CreateUI("panel", &view_->transform());
    Stretch(panel);
    auto group = panel->AddComponent<CanvasGroup>();
    auto box = MakeImage("field", panel->transform(), {100.f, 100.f, 400.f, 100.f});
    auto label = GameObject::CreateUI("text", &box->transform())->AddComponent<Label>();
    auto hint = GameObject::CreateUI("placeholder", &box->transform())->AddComponent<Label>();
    auto field = box->gameObject().AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 4;
    std::vector<std::string> seen;
    field->onValueChanged.AddListener([&](std::string t) { seen.push_back("change " + t); });
    field->onSubmit.AddListener([&](std::string t) { seen.push_back("submit " + t); });
    field->onEndEdit.AddListener([&](std::string t) { seen.push_back("end " + t); });

    // Must leave no entry in the list of reports, which is compared as a whole further down.
    field->ProcessText("no");  // not focused yet
    group->SetInteractable(false);
    PointerEvents::Tap({150.f, 150.f});
    EXPECT_FALSE(field->isFocused());
    group->SetInteractable(true);
    PointerEvents::Tap({150.f, 150.f});
    ASSERT_TRUE(field->isFocused());

    field->ProcessText("h\xc3\xa9");  // "hé": two characters, three bytes
    // Two characters are there, so two of these three fit and the text becomes "héll". Counting
    // bytes would have left room for a single one.
    field->ProcessText("llo");         // cut at four characters
    EXPECT_EQ(field->text(), "h\xc3\xa9ll");
    EXPECT_EQ(label->text(), field->text());
    // The placeholder is hidden as long as there is any text.
    EXPECT_FALSE(hint->enabled());
    field->ProcessText("x");  // already full: no change reported
    field->Backspace();
    field->Backspace();
    field->Backspace();  // removes the two-byte character whole
    EXPECT_EQ(field->text(), "h");
    // Reports the submit first and the end of editing second, and drops the focus.
    field->Submit();
    EXPECT_FALSE(field->isFocused());
    field->Submit();  // no longer focused: nothing
    // Two changes from typing, three from erasing, then submit and end: seven entries. The refused
    // text, the full field and the second submit left none.
    EXPECT_EQ(seen, (std::vector<std::string>{"change h\xc3\xa9", "change h\xc3\xa9ll",
                                              "change h\xc3\xa9l", "change h\xc3\xa9",
                                              "change h", "submit h", "end h"}));

    field->SetText("h");  // the same text: nothing
    // Empties the field without a report, yet the placeholder has to come back as for any other
    // change.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->enabled());
    field->ActivateInputField();
    box->gameObject().SetActive(false);  // losing the object ends the editing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(seen.back(), "end ");
    // The seven from before plus one end, reported with the now empty text.
    EXPECT_EQ(seen.size(), 8u);
}

// ---- Touches reach the UI ----

TEST_F(UiPointerTest, InjectedTouchesPressButtonsAsTheirFingersPointer) {
    auto image = MakeImage("button", view_->transform(), {100.f, 100.f, 200.f, 100.f});
    auto button = image->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Press and lift are injected before any frame runs, so they must be handled one after the
    // other and not cancel out.
    auto touch = [this](int finger, Vec2 down, Vec2 up) {
        Touch::Inject(finger, down, true);
        Touch::Inject(finger, up, false);
        Step(2);
    };
    touch(0, {150.f, 150.f}, {150.f, 150.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(PointerEvents::IsDown(0));
    touch(0, {150.f, 150.f}, {900.f, 900.f});  // slid off before the lift
    EXPECT_EQ(clicks, 1);
    // A second finger is its own pointer: its lift on the button clicks while finger 0 is down.
    Touch::Inject(0, {900.f, 900.f}, true);
    // Lets finger 0 be registered as down before the second finger arrives.
    Step();
    touch(3, {120.f, 120.f}, {120.f, 120.f});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(PointerEvents::IsDown(0));
    Touch::Inject(0, {900.f, 900.f}, false);
    Step();

    // A host that also feeds the UI itself: each pointer is still pressed and released once.
    Touch::Inject(0, {150.f, 150.f}, true);
    PointerEvents::Down({150.f, 150.f}, 0);
    Step();
    Touch::Inject(0, {150.f, 150.f}, false);
    PointerEvents::Up({150.f, 150.f}, 0);
    Step();
    // One more click, not two: the press and release that arrive twice for pointer 0 are counted
    // once.
    EXPECT_EQ(clicks, 3);

    // With this off, touches no longer reach the widgets, so the same tap that clicked before
    // changes nothing.
    Touch::settings().feedsPointerEvents = false;
    touch(0, {150.f, 150.f}, {150.f, 150.f});
    EXPECT_EQ(clicks, 3);
}

}  // namespace
