// The presenter and view tree: registration, show/hide idempotence and order, frames only for
// showing presenters, the exit order, views found by class and id, the hold trigger, and the UI
// parenting helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/localization/NullLocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/services/ServiceLocator.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/BaseView.h"
#include "framework/ui/BaseViewPresenter.h"
#include "framework/ui/HoldEventTrigger.h"
#include "framework/util/TransformExtension.h"
#include "tests/framework/FrameworkTest.h"

using engine::GameObject;
using engine::LogType;
using engine::Ref;
using Rook::UI::BaseScenePresenter;
using Rook::UI::BaseView;
using Rook::UI::BaseViewPresenter;

namespace PresenterTests {

// PanelView, its subclass and the unrelated BadgeView add no behaviour. They exist so that lookups
// by class can be told apart.
class PanelView : public BaseView {
    TB_REFLECT(PanelView, "Tests.UI", BaseView) {}
};
class FancyPanelView : public PanelView {
    TB_REFLECT(FancyPanelView, "Tests.UI", PanelView) {}
};
class BadgeView : public BaseView {
    TB_REFLECT(BadgeView, "Tests.UI", BaseView) {}
};

using Trace = std::vector<std::string>;

// Records its hooks and events into a shared trace under its name.
class Screen : public BaseViewPresenter {
  public:
    // Subscribes to its own events, so a trace shows both the hook and the event of one step:
    // "OnShow" is the overridden hook and "showing" the event raised beside it.
    Screen(BaseScenePresenter* scene, Ref<engine::Transform> root, std::string name, Trace* trace)
        : BaseViewPresenter(scene, std::move(root)), name(std::move(name)), trace(trace) {
        subs.push_back(OnShowing().Add([this] { Note("showing"); }));
        subs.push_back(OnHiding().Add([this] { Note("hiding"); }));
        subs.push_back(OnExiting().Add([this] { Note("exiting"); }));
    }
    void Note(const std::string& what) { trace->push_back(name + ":" + what); }

    // Each child comes with its starting flag, which decides whether it is shown together with its
    // parent. The list is read in AddChildren during initialisation, so it must be filled before
    // the presenter is registered.
    std::vector<std::pair<std::shared_ptr<BaseViewPresenter>, bool>> children;
    std::string viewId = "default";
    bool wantsView = false;
    std::string name;
    // Not owned. The fixture's trace is shared by all its screens, which is what makes the order
    // between different presenters visible.
    Trace* trace;
    std::vector<engine::Subscription> subs;

  protected:
    void AddViews() override {
        Note("AddViews");
        if (wantsView)
            AddView<PanelView>(viewId, true);
    }
    void AddChildren() override {
        Note("AddChildren");
        for (auto& [child, starting] : children)
            AddChild(child, starting);
    }
    void AfterAllChildrenShown() override { Note("AfterAllChildrenShown"); }
    void OnShow() override { Note("OnShow"); }
    void OnHide() override { Note("OnHide"); }
    void OnExecute() override { Note("OnExecute"); }
    void OnExit() override { Note("OnExit"); }
    void Focus() override { Note("Focus"); }

    // Gives the class the name that appears in log messages as PresenterTests.Screen.
    TB_RECORD(Screen, "PresenterTests") {}
};
// Behaves exactly like Screen but is a class of its own. It is not registered under a name, so
// messages that look its type up show "<unregistered>".
class OtherScreen : public Screen {
  public:
    using Screen::Screen;
};

class Controller : public Rook::SceneManagement::BaseSceneController {
  public:
    // There is nothing to load, so the task completes at once.
    engine::Task<void> RequestAssets() override { co_return; }
    TB_REFLECT(Controller, "Tests.UI", Rook::SceneManagement::BaseSceneController) {}
};

// Keeps listeners and tells each the language at once, as the contract says.
class Localization : public Rook::Localization::NullLocalizationService {
  public:
    void Register(Rook::Localization::ILocalizable* l) override {
        listeners.push_back(l);
        l->OnLocalizing(CurrentLanguage());
    }
    void Unregister(Rook::Localization::ILocalizable* l) override { std::erase(listeners, l); }
    // Holds plain pointers it does not own. Tests read its size to see how many presenters are
    // registered for language changes.
    std::vector<Rook::Localization::ILocalizable*> listeners;
};

class PresenterTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        localization = std::make_shared<Localization>();
        // The service is registered before any presenter exists, because presenters sign up with
        // it when they are shown.
        Rook::Services::ServiceLocator::Register<Rook::Localization::ILocalizationService>(
            localization);
        auto canvasObject = GameObject::CreateUI("MainCanvas");
        canvasObject->AddComponent<engine::Canvas>();
        scene = canvasObject->AddComponent<BaseScenePresenter>();
        controller = GameObject::Create("Controller")->AddComponent<Controller>();
        // The scene presenter is tied to its controller before any test adds presenters to it.
        scene->Initialize(controller.get());
        root = GameObject::CreateUI("Root", &canvasObject->transform());
    }
    // A view object with its own canvas (or none) under `parent`.
    template <typename V>
    Ref<V> MakeView(const std::string& name, const std::string& id, bool withCanvas = true,
                    engine::Transform* parent = nullptr) {
        auto go = GameObject::CreateUI(name, parent != nullptr ? parent : &root->transform());
        // The canvas is added before the view. Leaving it out is how a test gets a view that can
        // be neither shown nor hidden.
        if (withCanvas)
            go->AddComponent<engine::Canvas>();
        auto view = go->AddComponent<V>();
        // This is the id that AddView compares with the one asked for, so it has to be set before
        // the presenter is registered.
        view->instanceId = id;
        return view;
    }
    std::shared_ptr<Screen> MakeScreen(const std::string& name) {
        // All screens made here share one root and one trace and are told apart by name only.
        return std::make_shared<Screen>(scene.get(), Ref<engine::Transform>(&root->transform()),
                                        name, &trace);
    }

    std::shared_ptr<Localization> localization;
    Ref<BaseScenePresenter> scene;
    Ref<Controller> controller;
    Ref<GameObject> root;
    Trace trace;
};

TEST_F(PresenterTest, RegistrationInitialisesOnceDepthFirstAndRefusesDuplicates) {
    auto top = MakeScreen("top");
    auto child = MakeScreen("child");
    auto grandchild = MakeScreen("grandchild");
    child->children = {{grandchild, true}};
    top->children = {{child, true}};
    scene->AddViewPresenter(top, "default");
    // Registration adds a presenter's views, then its children, and each child goes through the
    // same two steps before the call returns. Nothing is shown yet, even though the children are
    // marked as starting.
    EXPECT_EQ(trace, (Trace{"top:AddViews", "top:AddChildren", "child:AddViews",
                            "child:AddChildren", "grandchild:AddViews", "grandchild:AddChildren"}));
    EXPECT_TRUE(child->IsChildPresenter());
    EXPECT_FALSE(top->IsChildPresenter());
    EXPECT_EQ(child->Parent(), top.get());

    trace.clear();
    auto second = MakeScreen("second");
    // The pair of class and id is already taken, so the newcomer is refused before initialisation:
    // its hooks never run and the first presenter stays in place.
    scene->AddViewPresenter(second, "default");
    EXPECT_TRUE(log_->Contains(LogType::Error,
                               "Duplicate adding view presenter PresenterTests.Screen default"));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(second->Initialized());
    EXPECT_EQ(scene->GetViewPresenter<Screen>("default"), top);
    EXPECT_EQ(scene->Presenters().size(), 1u);
}

TEST_F(PresenterTest, LookupsByClassAndId) {
    auto a = MakeScreen("a");
    auto b = MakeScreen("b");
    scene->AddViewPresenter(a, "default");
    scene->AddViewPresenter(b, "other");
    EXPECT_EQ(scene->GetViewPresenter(typeid(Screen), "other"), b);
    EXPECT_TRUE(scene->HasViewPresenter<Screen>("default"));
    // The registered Screen is not found when its subclass is asked for, although the id matches.
    EXPECT_FALSE(scene->HasViewPresenter<OtherScreen>("default"));

    struct Case {
        std::shared_ptr<BaseViewPresenter> got;
        const char* message;
    };
    // The lookups run while this table is built, so their errors are already in the log when the
    // loop checks the messages.
    const Case cases[] = {
        {scene->GetViewPresenter(typeid(OtherScreen), "default"),
         "View presenter type not found <unregistered> default"},
        {scene->GetViewPresenter(typeid(Screen), "missing"),
         "View presenter type not found PresenterTests.Screen missing"},
        {scene->GetViewPresenter<OtherScreen>("default"), "View presenter type not found "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, nullptr) << c.message;
        EXPECT_TRUE(log_->Contains(LogType::Error, c.message)) << log_->Dump();
    }

    // Removing one presenter unregisters every presenter of its class.
    scene->RemoveViewPresenter(a.get());
    EXPECT_FALSE(scene->HasViewPresenter<Screen>("other"));
    // Only the given presenter leaves the list. So b is still listed although it can no longer be
    // looked up by class and id.
    EXPECT_EQ(scene->Presenters().size(), 1u);
    EXPECT_EQ(scene->Presenters()[0], b);
}

TEST_F(PresenterTest, ShowAndHideAreIdempotentAndOrdered) {
    auto top = MakeScreen("top");
    auto starting = MakeScreen("starting");
    auto extra = MakeScreen("extra");
    top->children = {{starting, true}, {extra, false}};
    scene->AddViewPresenter(top, "default");
    // A child that is not a starting one is shown by hand, while its parent is still hidden. Its
    // entries are cleared, so the trace below belongs to the parent's calls alone.
    extra->Show();
    trace.clear();

    top->Show();
    top->Show();
    // The parent runs its own hook and event first. Each starting child then completes its whole
    // show, and the parent's AfterAllChildrenShown comes last. The second Show adds nothing, and
    // extra, which is showing already, is not touched.
    EXPECT_EQ(trace, (Trace{"top:OnShow", "top:showing", "starting:OnShow", "starting:showing",
                            "starting:AfterAllChildrenShown", "top:AfterAllChildrenShown"}));
    EXPECT_EQ(localization->listeners.size(), 3u);  // extra was shown on its own

    trace.clear();
    top->Hide();
    top->Hide();
    // Hiding announces the parent first, then hides each child that is showing, and calls the
    // parent's OnHide last. That includes extra, which was shown by hand: the starting flag
    // matters for showing, not for hiding.
    EXPECT_EQ(trace, (Trace{"top:hiding", "starting:hiding", "starting:OnHide", "extra:hiding",
                            "extra:OnHide", "top:OnHide"}));
    // Hiding also unregisters each presenter from the localization service, which brings the three
    // listeners back to none.
    EXPECT_TRUE(localization->listeners.empty());
    EXPECT_FALSE(extra->IsShowing());
}

TEST_F(PresenterTest, FramesReachOnlyShowingPresentersAndExitHidesFirst) {
    auto top = MakeScreen("top");
    auto shown = MakeScreen("shown");
    auto hidden = MakeScreen("hidden");
    auto idle = MakeScreen("idle");
    top->children = {{shown, true}, {hidden, false}};
    scene->AddViewPresenter(top, "default");
    scene->AddViewPresenter(idle, "idle");
    top->Show();
    trace.clear();

    scene->Execute();
    // The parent comes before its child. The child never shown and the registered but hidden idle
    // presenter get no frame.
    EXPECT_EQ(trace, (Trace{"top:OnExecute", "shown:OnExecute"}));

    trace.clear();
    scene->Focus();
    // Focus does not depend on showing, so idle gets it too, but it is not passed on to children.
    EXPECT_EQ(trace, (Trace{"top:Focus", "idle:Focus"}));  // registered presenters only

    trace.clear();
    scene->Exit();
    // Only top and shown were visible, so only they go through hiding. The exit then reaches
    // everyone, children before their parent, and one registered presenter is finished before the
    // next starts.
    EXPECT_EQ(trace, (Trace{"top:hiding", "shown:hiding", "shown:OnHide", "top:OnHide",
                            "shown:OnExit", "shown:exiting", "hidden:OnExit", "hidden:exiting",
                            "top:OnExit", "top:exiting", "idle:OnExit", "idle:exiting"}))
        << ::testing::PrintToString(trace);
}

}  // namespace PresenterTests

namespace PresenterTests {

// Binds the view classes it is told to, in order, remembering what each call gave.
class ViewScreen : public BaseViewPresenter {
  public:
    using BaseViewPresenter::BaseViewPresenter;
    // Run from AddViews during registration, so a test must assign it before calling
    // AddViewPresenter. The default binds nothing.
    std::function<void(ViewScreen&)> addViews = [](ViewScreen&) {};
    std::vector<std::shared_ptr<BaseViewPresenter>> kids;

    template <typename T>
    Ref<T> Bind(const std::string& id, bool starting) {
        // Lets a test's lambda call AddView on the presenter and keep the reference it returns.
        return AddView<T>(id, starting);
    }

  protected:
    void AddViews() override { addViews(*this); }
    void AddChildren() override {
        // All kids are added as starting children. Like addViews, the list must be filled before
        // registration.
        for (auto& k : kids)
            AddChild(k, true);
    }
};

TEST_F(PresenterTest, ViewsAreBoundByClassAndIdUnderTheRoot) {
    auto first = MakeView<PanelView>("First", "default");
    auto second = MakeView<PanelView>("Second", "other");
    second->gameObject().SetActive(false);  // inactive views are found too
    auto screen =
        std::make_shared<ViewScreen>(scene.get(), Ref<engine::Transform>(&root->transform()));
    Ref<PanelView> bound, again;
    screen->addViews = [&](ViewScreen& s) {
        // The first panel under the root has a different id, so finding the second one shows that
        // class alone does not decide.
        bound = s.Bind<PanelView>("other", true);
        // A presenter holds one view per class. The second request logs an error and returns the
        // view already bound, although it asked for the other id, and the first panel is never
        // initialised.
        again = s.Bind<PanelView>("default", false);
    };
    scene->AddViewPresenter(screen, "default");
    EXPECT_EQ(bound, second);
    EXPECT_TRUE(second->gameObject().activeSelf());  // Initialize activates it
    EXPECT_EQ(again, second);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Duppicated view PanelView"));
    EXPECT_TRUE(screen->HasView<PanelView>());
    EXPECT_EQ(screen->GetView<PanelView>(), second);
    EXPECT_EQ(second->ViewPresenter(), screen.get());
    EXPECT_FALSE(first->Initialized());
}

TEST_F(PresenterTest, ASubclassViewIsFiledUnderTheClassAskedFor) {
    auto fancy = MakeView<FancyPanelView>("Fancy", "default");
    auto screen =
        std::make_shared<ViewScreen>(scene.get(), Ref<engine::Transform>(&root->transform()));
    screen->addViews = [](ViewScreen& s) { s.Bind<PanelView>("default", true); };
    scene->AddViewPresenter(screen, "default");
    // The lookup accepts a subclass, but the view is stored under the class that was asked for.
    // Asking for its real class therefore finds nothing.
    EXPECT_TRUE(screen->HasView<PanelView>());
    EXPECT_EQ(screen->GetView<PanelView>(), fancy);
    EXPECT_FALSE(screen->HasView<FancyPanelView>());
}

TEST_F(PresenterTest, GetViewLooksIntoDirectChildrenOnly) {
    // These roots lie outside the scene's root, so each presenter finds only the views under its
    // own root and the results below come from the presenter tree alone.
    auto childRoot = GameObject::CreateUI("ChildRoot");
    auto grandRoot = GameObject::CreateUI("GrandRoot");
    auto badge = MakeView<BadgeView>("Badge", "default", true, &childRoot->transform());
    MakeView<PanelView>("Deep", "default", true, &grandRoot->transform());
    auto top =
        std::make_shared<ViewScreen>(scene.get(), Ref<engine::Transform>(&root->transform()));
    auto child =
        std::make_shared<ViewScreen>(scene.get(), Ref<engine::Transform>(&childRoot->transform()));
    auto grand =
        std::make_shared<ViewScreen>(scene.get(), Ref<engine::Transform>(&grandRoot->transform()));
    child->addViews = [](ViewScreen& s) { s.Bind<BadgeView>("default", true); };
    grand->addViews = [](ViewScreen& s) { s.Bind<PanelView>("default", true); };
    child->kids = {grand};
    top->kids = {child};
    scene->AddViewPresenter(top, "default");

    // Passing true extends the search to the children. The badge is one level down and is found;
    // the panel belongs to the grandchild, so the result is null and an error is logged.
    EXPECT_EQ(top->GetView<BadgeView>(true), badge);
    EXPECT_EQ(top->GetView<PanelView>(true), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "View does not exist PanelView"));
    EXPECT_EQ(top->TryGetChild<ViewScreen>(), child);
    // Children are looked up by class as well. There is no Screen among them, so the result is
    // null, again with an error.
    EXPECT_EQ(top->TryGetChild<Screen>(), nullptr);
    EXPECT_TRUE(log_->Contains(LogType::Error, "Child does not exist Screen"));
}

TEST_F(PresenterTest, ShowingAndHidingAViewDrivesItsCanvasGroupAndRaycasters) {
    auto view = MakeView<PanelView>("Panel", "default");
    auto nested = GameObject::CreateUI("Nested", &view->transform());
    // The raycaster sits on an inactive nested object, which checks that inactive descendants are
    // included when the view switches its raycasters.
    nested->SetActive(false);
    auto raycaster = nested->AddComponent<engine::GraphicRaycaster>();
    int showings = 0;
    auto sub335 = view->OnShowing().Add([&] { ++showings; });
    // Initialize comes before the first Show or Hide here. These views are used directly, without
    // a presenter that would do it for them.
    view->Initialize();

    view->Hide();
    EXPECT_FALSE(view->IsShowing());
    EXPECT_FLOAT_EQ(view->CanvasGroup()->alpha(), 0.f);
    EXPECT_FALSE(view->CanvasGroup()->interactable());
    EXPECT_FALSE(view->CanvasGroup()->blocksRaycasts());
    EXPECT_FALSE(raycaster->enabled());
    // Hiding makes the group transparent and unresponsive, turns the raycasters off and
    // deactivates the object. Show has to undo each of these.
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(showings, 0);

    view->Show();
    EXPECT_TRUE(view->IsShowing());
    EXPECT_FLOAT_EQ(view->CanvasGroup()->alpha(), 1.f);
    EXPECT_TRUE(view->CanvasGroup()->interactable());
    EXPECT_TRUE(view->CanvasGroup()->blocksRaycasts());
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(showings, 1);
    // Hiding and showing go on using the same canvas group; a second one would mean that a call
    // had added its own.
    EXPECT_EQ(view->gameObject().GetComponents<engine::CanvasGroup>().size(), 1u);
}

TEST_F(PresenterTest, AViewWithoutACanvasNeverShowsOrHides) {
    auto view = MakeView<BadgeView>("Bare", "default", false);
    int showings = 0;
    auto sub361 = view->OnShowing().Add([&] { ++showings; });
    view->Initialize();
    // The missing canvas is reported once the view is initialised. Show and Hide then do nothing,
    // so even the object's active flag stays as it was.
    EXPECT_TRUE(log_->Contains(LogType::Error, "Canvas not found on view BadgeView"));
    view->Show();
    view->Hide();
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(showings, 0);
    EXPECT_TRUE(view->gameObject().activeSelf());
}

// The hold trigger: OnHold from the first frame the pointer has been down 0.2 s.
class HoldTest : public trickbox::testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        trigger = GameObject::CreateUI("Hold")->AddComponent<Rook::UI::HoldEventTrigger>();
        trigger->OnDown().AddListener([this] { events.push_back("down"); });
        trigger->OnHold().AddListener([this] { events.push_back("hold"); });
        trigger->OnUnhold().AddListener([this] { events.push_back("unhold"); });
        // Runs one frame before any press, so the trigger is already up and running when a test
        // starts to count time.
        Step();
    }
    Ref<Rook::UI::HoldEventTrigger> trigger;
    engine::PointerEventData data;
    std::vector<std::string> events;
};

TEST_F(HoldTest, HoldStartsAtTwoTenthsOfASecond) {
    struct Case {
        int frames;  // of 0.01 s each while down
        // The number of hold events, one per frame from the 20th on. With 25 frames these are
        // frames 20 to 25, which makes 6.
        int holds;
    };
    // 19 frames: 0.19 s, no hold; 20 frames reach 0.2 s: the hold starts in that frame.
    for (const Case c : {Case{19, 0}, Case{20, 1}, Case{25, 6}}) {
        events.clear();
        trigger->OnPointerDown(data);
        Step(c.frames, 0.01f);
        EXPECT_EQ(trigger->IsHolding(), c.holds > 0) << c.frames;
        trigger->OnPointerUp(data);
        std::vector<std::string> expected{"down"};
        expected.insert(expected.end(), static_cast<std::size_t>(c.holds), "hold");
        // Releasing raises unhold even if the press was too short for a hold, as in the case of 19
        // frames.
        expected.push_back("unhold");
        EXPECT_EQ(events, expected) << c.frames;
        // Three frames of 0.1 s would pass the 0.2 s limit again, so a press that was still being
        // timed would add hold events here.
        Step(3, 0.1f);  // released: nothing more
        EXPECT_EQ(events.size(), expected.size());
    }
}

TEST_F(HoldTest, LeavingReleasesAndRaisesUnholdEvenWithoutAPress) {
    trigger->OnPointerExit(data);
    EXPECT_EQ(events, (std::vector<std::string>{"unhold"}));
    trigger->OnPointerDown(data);
    // 0.3 s is long enough for the hold to have started, so leaving ends a real hold this time,
    // just as a release would.
    Step(30, 0.01f);
    trigger->OnPointerExit(data);
    EXPECT_FALSE(trigger->IsHolding());
    EXPECT_EQ(events.back(), "unhold");
}

TEST_F(PresenterTest, SetParentUIKeepsWorldThenResetsLocalScaleAndPosition) {
    auto parent = GameObject::CreateUI("Parent");
    parent->transform().SetLocalScale({2.f, 2.f, 2.f});
    parent->transform().SetLocalPosition({5.f, 0.f, 0.f});
    auto child = GameObject::Create("Plain");
    child->transform().SetLocalPosition({9.f, 9.f, 9.f});
    child->transform().SetLocalScale({3.f, 3.f, 3.f});
    auto rect = Rook::TransformExtension::rectTransform(parent->transform());
    // The reference is dereferenced below, so the test has to stop here if it is empty.
    ASSERT_TRUE(rect);
    // An object made with Create instead of CreateUI has no rect transform, and the helper then
    // returns an empty reference.
    EXPECT_FALSE(Rook::TransformExtension::rectTransform(child->transform()));
    Rook::TransformExtension::SetParentUI(child->transform(), *rect);
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    // Keeping the world placement alone would give a local scale of 3 / 2 = 1.5 and a local x of
    // (9 - 5) / 2 = 2. The values of 1 and 0 show that both are reset after the move.
    EXPECT_EQ(child->transform().localScale(), (engine::Vec3{1.f, 1.f, 1.f}));
    EXPECT_EQ(child->transform().localPosition(), (engine::Vec3{0.f, 0.f, 0.f}));
}

}  // namespace PresenterTests
