// Hints: the completion a hint reports, text hints through the dialog manager's once-only form,
// and path hints moving a pointer along a mechanic's path until it is solved, with every finger
// handler gone afterwards however the hint ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/localization/NullLocalizationService.h"
#include "engine/async/FrameWaits.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pooling/IPoolService.h"
#include "levelflow/hints/Hints.h"
#include "levelflow/mechanics/Drag.h"
#include "tests/levelflow/MechanicsSupport.h"
#include "tests/support/CopyingPools.h"

using engine::CancellationTokenSource;
using engine::GameObject;
using engine::Ref;
using engine::Touch;
using engine::Vec2;
using engine::Vec3;
using Rook::Services::ServiceLocator;
using namespace VisualFlow;

namespace {

// A mechanic with a fixed path that completes when told to.
class PathMechanic : public VisualAction, public IPathHint {
  public:
    std::vector<Vec3> points;
    bool solved = false;
    const std::vector<Vec3>& Path() const override { return points; }

  protected:
    engine::Task<> OnExecuting(engine::CancellationToken token) override {
        co_await engine::WaitUntil([this] { return solved; }, token);
    }
};

class Instant : public VisualAction {
  protected:
    engine::Task<> OnExecuting(engine::CancellationToken) override { co_return; }
};

class RecordingGraphic : public BaseHintGraphic {
  public:
    std::vector<bool> active;
    engine::Color colour = engine::Color::black();
    void SetActive(bool on) override { active.push_back(on); }
    void SetColor(engine::Color c) override { colour = c; }
};

class Texts : public Rook::Localization::NullLocalizationService {
  public:
    std::string GetLocalizedString(std::string_view id) override {
        return "text of " + std::string(id);
    }
};

class HintsTest : public trickbox::testing::MechanicsTest {
  public:
    // The hint on an inactive object, wired to `hinted`, then woken.
    template <typename T>
    Ref<T> Hint(const Ref<VisualAction>& hinted, Ref<RecordingGraphic>* graphic = nullptr) {
        auto go = GameObject::Create("hint");
        go->SetActive(false);
        auto hint = go->AddComponent<T>();
        hint->hintedAction = hinted;
        if constexpr (std::is_same_v<T, ShowHintPath>) {
            auto g = GameObject::Create("pointer")->AddComponent<RecordingGraphic>();
            hint->hintGraphic = g;
            if (graphic)
                *graphic = g;
        }
        go->SetActive(true);
        return hint;
    }
    Ref<PathMechanic> Mechanic(std::vector<Vec3> points) {
        auto m = GameObject::Create("mechanic")->AddComponent<PathMechanic>();
        m->points = std::move(points);
        return m;
    }
    static std::size_t FingerHandlers() {
        return Touch::fingerDown().Count() + Touch::fingerUp().Count();
    }
};

TEST_F(HintsTest, AHintReportsItsHintedActionThroughTheBase) {
    auto hinted = GameObject::Create("hinted")->AddComponent<Instant>();
    auto hint = Hint<ShowTextHint>(hinted);
    const BaseHint& asHint = *hint;
    const VisualAction& asAction = *hint;
    EXPECT_FALSE(asHint.Completed());
    auto run = hinted->Execute({});
    EXPECT_TRUE(asHint.Completed());    // the hinted action's state
    EXPECT_FALSE(asAction.Completed());  // the hint never ran
    hint->hintedAction = nullptr;
    EXPECT_FALSE(asHint.Completed());
}

TEST_F(HintsTest, TextHintsShowTheLocalizedTextOnceAtATime) {
    const auto content = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    ASSERT_TRUE(engine::content::Mount(content.string())) << log_->Dump();
    auto templ = engine::Resources::Load<engine::ObjectTemplate>("Dialogs/DialogManager");
    ASSERT_TRUE(templ);
    auto manager = engine::Instantiate(*templ)->GetComponent<Rook::UI::DialogManager>();
    manager->Initialize();
    ServiceLocator::Register<Rook::UI::DialogManager>(manager.lock());
    ServiceLocator::Register<Rook::Localization::ILocalizationService>(std::make_shared<Texts>());
    ServiceLocator::Register<Rook::Pools::IPoolService>(std::make_shared<trickbox::testing::CopyingPools>());

    auto hinted = GameObject::Create("hinted")->AddComponent<Instant>();
    auto hint = Hint<ShowTextHint>(hinted);
    hint->hintTextId = "Hint_L3";
    CancellationTokenSource cancelled;
    cancelled.Cancel();  // the text hint does not look at its token
    auto first = hint->Execute(cancelled.Token());
    auto second = hint->Execute({});
    EXPECT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    auto notices = GameObject::FindObjectsOfType<Rook::UI::NotificationOkDialog>();
    ASSERT_EQ(notices.size(), 1u);  // the second found it showing
    EXPECT_EQ(notices[0]->contentText->text(), "text of Hint_L3");
    EXPECT_EQ(notices[0]->titleText->text(), "Hint");  // the template's
    EXPECT_EQ(notices[0]->DialogId(), Framework::DialogId::Hint);

    notices[0]->okButton->Press();
    auto third = hint->Execute({});  // allowed as soon as the first begins to hide
    EXPECT_EQ(GameObject::FindObjectsOfType<Rook::UI::NotificationOkDialog>().size(), 2u);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0u) << log_->Dump();

    ServiceLocator::RemoveService<Rook::UI::DialogManager>();
    ServiceLocator::RemoveService<Rook::Localization::ILocalizationService>();
    ServiceLocator::RemoveService<Rook::Pools::IPoolService>();
    auto alone = hint->Execute({});
    EXPECT_TRUE(alone.IsCompletedSuccessfully());
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "ShowTextHint: no DialogManager registered"));
    engine::content::Reset();
}

TEST_F(HintsTest, APathHintLoopsAlongThePathUntilTheMechanicIsSolved) {
    auto mechanic = Mechanic({{0, 0, 0}, {6, 0, 0}});
    Ref<RecordingGraphic> pointer;
    auto hint = Hint<ShowHintPath>(mechanic, &pointer);
    hint->moveDuration = 1.f;
    EXPECT_EQ(hint->path, mechanic->points);
    EXPECT_EQ(pointer->active, std::vector<bool>{false});  // hidden when the hint initialised
    const std::size_t handlersBefore = FingerHandlers();

    auto mechanicRun = mechanic->Execute({});
    auto run = hint->Execute({});
    EXPECT_EQ(pointer->active, (std::vector<bool>{false, true}));
    EXPECT_EQ(pointer->colour, engine::Color::white());
    EXPECT_EQ(pointer->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(FingerHandlers(), handlersBefore + 2);
    Step(30);
    const float half = pointer->transform().position().x;
    EXPECT_GT(half, 0.5f);
    EXPECT_LT(half, 6.f);
    Step(29);  // nearly one second: at the end of the path
    EXPECT_NEAR(pointer->transform().position().x, 6.f, 0.01f);
    Step(3);  // and back from the first point
    EXPECT_LT(pointer->transform().position().x, 1.f);
    // A finger down switches only the graphic's own flag: the pointer goes on moving.
    Touch::Inject(0, Pixel(0, 0), true);
    Step(10);
    EXPECT_FALSE(pointer->enabled());
    EXPECT_EQ(pointer->active.back(), true);
    Touch::Inject(0, Pixel(0, 0), false);
    Step();
    EXPECT_TRUE(pointer->enabled());

    mechanic->solved = true;
    Step(2);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(hint->Completed());
    EXPECT_EQ(FingerHandlers(), handlersBefore);
    EXPECT_FALSE(engine::Tweens::IsTweening(hint->gameObject()));
    const Vec3 stopped = pointer->transform().position();
    Step(10);
    EXPECT_EQ(pointer->transform().position(), stopped);  // stays where it stopped

    // Run again after the mechanic is solved: shown at the first point, ended at the first test.
    auto again = hint->Execute({});
    EXPECT_EQ(pointer->transform().position(), (Vec3{0, 0, 0}));
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(pointer->transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(FingerHandlers(), handlersBefore);
}

TEST_F(HintsTest, EveryWayAPathHintEndsRemovesItsHandlers) {
    const std::size_t handlersBefore = FingerHandlers();
    // Cancelled by the hint player: the hint ends normally and the pointer stops.
    {
        auto mechanic = Mechanic({{0, 0, 0}, {2, 2, 0}});
        Ref<RecordingGraphic> pointer;
        auto hint = Hint<ShowHintPath>(mechanic, &pointer);
        auto mechanicRun = mechanic->Execute({});
        CancellationTokenSource player;
        auto run = hint->Execute(player.Token());
        auto twice = hint->Execute(player.Token());  // a second paid hint while the first runs
        Step(10);
        player.Cancel();
        Step(2);
        EXPECT_TRUE(run.IsCompletedSuccessfully() && twice.IsCompletedSuccessfully());
        EXPECT_EQ(FingerHandlers(), handlersBefore);
        const Vec3 stopped = pointer->transform().position();
        Step(5);
        EXPECT_EQ(pointer->transform().position(), stopped);
    }
    // A hinted action without a path: the hint fails before the pointer shows.
    {
        auto hinted = GameObject::Create("no path")->AddComponent<Instant>();
        Ref<RecordingGraphic> pointer;
        auto hint = Hint<ShowHintPath>(hinted, &pointer);
        EXPECT_TRUE(hint->path.empty());
        auto run = hint->Execute({});
        EXPECT_TRUE(run.IsFaulted());
        EXPECT_EQ(pointer->active, std::vector<bool>{false});
        EXPECT_EQ(FingerHandlers(), handlersBefore);
    }
    // Destroyed while running: the level goes away under the hint.
    {
        auto mechanic = Mechanic({{0, 0, 0}, {1, 0, 0}});
        auto hint = Hint<ShowHintPath>(mechanic);
        auto mechanicRun = mechanic->Execute({});
        auto run = hint->Execute({});
        EXPECT_EQ(FingerHandlers(), handlersBefore + 2);
        engine::Object::Destroy(&hint->gameObject());
        Step();
        EXPECT_EQ(FingerHandlers(), handlersBefore);
    }
}

// The pointer follows a drag's own path (from the piece to its target), and solving the drag
// with injected touches ends the hint.
TEST_F(HintsTest, APathHintTracesADragUntilThePlayerMakesIt) {
    auto pieceObject = GameObject::Create("piece");
    pieceObject->transform().SetPosition({-2, 0, 0});
    pieceObject->AddComponent<engine::BoxCollider2D>();
    pieceObject->AddComponent<engine::Selectable>();
    auto piece = pieceObject->AddComponent<Draggable>();
    auto target = Box({2, 1, 0});
    auto dragObject = GameObject::Create("drag");
    dragObject->SetActive(false);
    auto drag = dragObject->AddComponent<DragIn>();
    drag->dragTranslate = piece;
    drag->selectable = piece->GetComponent<engine::Selectable>();
    drag->targetArea = target;
    dragObject->SetActive(true);
    Ref<RecordingGraphic> pointer;
    auto hint = Hint<ShowHintPath>(drag, &pointer);
    EXPECT_EQ(hint->path, (std::vector<Vec3>{{-2, 0, 0}, {2, 1, 0}}));

    const std::size_t handlersBefore = FingerHandlers();
    auto dragRun = drag->Execute({});
    auto hintRun = hint->Execute({});
    Step(20);
    const Vec3 along = pointer->transform().position();
    EXPECT_GT(along.x, -2.f);
    EXPECT_NEAR(along.y, (along.x + 2.f) / 4.f, 1e-3f);  // on the straight segment

    Touch::Inject(0, Pixel(-2, 0), true);
    for (int i = 1; i <= 8; ++i)
        Touch::Inject(0, Pixel(-2 + i * 0.5f, i * 0.125f), true);
    for (int i = 0; i < 3; ++i)  // held still on the target
        Touch::Inject(0, Pixel(2, 1), true);
    Touch::Inject(0, Pixel(2, 1), false);
    Step(15);
    EXPECT_TRUE(dragRun.IsCompletedSuccessfully());
    EXPECT_TRUE(hintRun.IsCompletedSuccessfully());
    EXPECT_TRUE(hint->Completed());
    EXPECT_EQ(FingerHandlers(), handlersBefore);
    EXPECT_FALSE(engine::Tweens::IsTweening(hint->gameObject()));
}

TEST_F(HintsTest, ASkeletonPointerShowsThroughItsRenderer) {
    auto go = GameObject::Create("pointer");
    auto skeleton = go->AddComponent<engine::SkeletonAnimation>();
    auto renderer = go->AddComponent<engine::SpriteRenderer>();
    auto graphicObject = GameObject::Create("graphic");
    graphicObject->SetActive(false);
    auto graphic = graphicObject->AddComponent<SpineHintGraphic>();
    graphic->skeletonAnimation = skeleton;
    graphicObject->SetActive(true);
    EXPECT_EQ(graphic->spineRenderer.get(), renderer.get());
    graphic->SetActive(false);
    EXPECT_FALSE(renderer->enabled());
    graphic->SetActive(true);
    EXPECT_TRUE(renderer->enabled());
    graphic->SetColor(engine::Color::red());  // no skeleton data yet: nothing to tint, no failure
}

}  // namespace
