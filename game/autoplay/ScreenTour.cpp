/*
 * Walks the running game from screen to screen by sending pointer presses to a sink, until it
 * reaches the named stop. BeforeFrame does one thing per call: it finishes a tap, advances a
 * level's solution, or asks Ready whether the awaited screen is up and lets Act handle it. Act
 * waits for the screen to settle, records the stop, taps the button that leads on and picks the
 * next step. The stop's name also chooses the route, and the first error ends the tour.
 */
#include "game/autoplay/ScreenTour.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "game/autoplay/SolutionScript.h"
#include "game/core/ConfigKey.h"
#include "game/core/GameContext.h"
#include "game/currency/Currency.h"
#include "game/scene/GameScene.h"
#include "game/screens/GameplayScreens.h"
#include "game/screens/MapPresenter.h"
#include "game/screens/WinScreen.h"

namespace Game {

using namespace engine;

namespace {

// Searched for anew on each call and not kept, so a scene change cannot leave the tour with an old
// scene.
Ref<GameScene> Scene() {
    return Ref<GameScene>(GameObject::FindObjectOfType<GameScene>());
}

template <typename T>
std::shared_ptr<T> Presenter() {
    // Gives null while the scene or its presenter is not there yet, which Showing reads as not
    // showing.
    auto scene = Scene();
    if (!scene || !scene->ScenePresenter())
        return nullptr;
    return scene->ScenePresenter()->GetViewPresenter<T>("default");
}

template <typename T>
bool Showing() {
    auto p = Presenter<T>();
    return p && p->IsShowing();
}

// The showing dialog of a class (the first one), or none.
template <typename D>
Ref<D> ShowingDialog() {
    auto* context = GameContext::Current();
    if (context == nullptr || !context->DialogManager())
        return {};
    for (const auto& d : context->DialogManager()->currentShowDialogs())
        if (auto* dialog = dynamic_cast<D*>(d.get()))
            return Ref<D>(dialog);
    return {};
}

// Goes by class alone: the first yes/no dialog that is showing is taken for the play dialog.
Ref<Rook::UI::YesNoDialog> PlayDialog() {
    return ShowingDialog<Rook::UI::YesNoDialog>();
}

// The full-screen advert of the mediation stand-in, a rewarded video or an interstitial.
bool AdvertShowing() {
    // With another kind of mediation service the cast gives null, which counts as no advert.
    auto mediation =
        std::dynamic_pointer_cast<sdk::DesktopAdMediation>(sdk::AdMediationService::SharedInstance());
    return mediation && mediation->overlay();
}

// False while any link in the chain is missing, so the tour goes on waiting instead of failing
// early.
bool RewardedVideoReady() {
    auto* context = GameContext::Current();
    auto ads = context != nullptr ? context->Ads() : nullptr;
    auto video = ads ? ads->RewardVideo() : nullptr;
    return video && video->IsReady();
}

// Compares the balance with the configured price of a hint; with no price to be had the answer is
// false.
bool EnoughBrainsForAHint() {
    auto* context = GameContext::Current();
    if (context == nullptr || !context->CurrencyRepository() || !context->Config())
        return false;
    const auto cost = context->Config()->GetValue(ConfigKey::BrainHintCost);
    return cost && context->CurrencyRepository()->HasEnough(CurrencyType::Brain, cost->Float());
}

// Scene-change covers and full-screen adverts: the game under them takes no presses.
bool Covered() {
    if (!GameObject::FindObjectsOfType<Rook::SceneManagement::BaseSceneTransition>(true).empty() ||
        !GameObject::FindObjectsOfType<Rook::SceneManagement::BaseLoadingScene>(true).empty())
        return true;
    return AdvertShowing() || sdk::AppOpenAdService::Instance().overlay() != nullptr;
}

// Gives the level's solution as JSON text: for {"A": {"solution": [1]}} and address "A" that is
// "[1]". A missing asset, text that does not parse and an unknown address all give an empty
// string, which StartSolving reports as one failure.
std::string SolutionOf(const std::string& address) {
    auto text = std::dynamic_pointer_cast<TextAsset>(content::AssetDatabase::LoadAddress("LevelSolutions"));
    if (!text)
        return {};
    nlohmann::json all;
    try {
        all = engine::ParseJsonDom(text->text(), "LevelSolutions");
    } catch (const engine::JsonError&) {
        return {};
    }
    if (!all.is_object() || !all.contains(address) || !all[address].contains("solution"))
        return {};
    return all[address]["solution"].dump();
}

}  // namespace

ScreenTour::ScreenTour(std::string stop, PointerSink sink, float frameSeconds)
    : stop_(std::move(stop)), sink_(std::move(sink)), frameSeconds_(frameSeconds) {}

ScreenTour::~ScreenTour() = default;

// With no sink the press goes nowhere and the tour carries on.
void ScreenTour::Press(Vec2 at, bool down) {
    if (sink_)
        sink_(at, down);
}

// Keeps the first reason, since later failures are often only its consequences.
void ScreenTour::Fail(const std::string& why) {
    if (error_.empty())
        error_ = why;
}

// Presses the middle of the button, but only after checking that a real press there would reach
// it. The finger goes down now, and BeforeFrame lifts it on its next call, so the two fall in
// separate frames.
void ScreenTour::Tap(const Ref<Button>& button, const char* what) {
    if (!button) {
        Fail(fmt::format("the {} is missing", what));
        return;
    }
    const auto box = RectLayout::ScreenBounds(button->transform());
    if (!box) {
        Fail(fmt::format("the {} has no place on the screen", what));
        return;
    }
    const Vec2 at = box->center();
    auto hit = PointerEvents::Raycast(at);
    // The ray may hit a label or icon inside the button, so children count as hits. Something
    // lying in front makes the tour fail with that object's name, where a blind press would have
    // gone to the wrong target.
    if (!hit || !hit->gameObject().transform().IsChildOf(button->transform())) {
        Fail(fmt::format("a press in the middle of the {} ({:.0f}, {:.0f}) lands on {}", what, at.x, at.y,
                         hit ? hit->gameObject().name() : std::string("nothing")));
        return;
    }
    Press(at, true);
    release_ = at;
}

void ScreenTour::BeforeFrame() {
    // Handled before the check for a finished or failed tour, so a press that went down is still
    // lifted afterwards.
    if (release_) {  // the second frame of a tap
        Press(*release_, false);
        release_.reset();
        return;
    }
    if (reached_ || Failed() || step_ == Step::Done)
        return;
    // While a solution plays, the steps stand still: Advance returning true means there is more to
    // do. Once it is done the solver is dropped and the step chosen in StartSolving takes over
    // with fresh counters.
    if (solver_) {
        try {
            if (solver_->Advance())
                return;
        } catch (const std::exception& e) {
            Fail(std::string("the level's solution: ") + e.what());
            return;
        }
        solver_.reset();
        step_ = afterSolving_;
        waited_ = settle_ = 0;
    }
    ++waited_;
    if (!Ready()) {
        // The settling frames have to be consecutive. If a screen needs 40 and a cover appears
        // after 25, the count starts again from 0.
        settle_ = 0;
        // Only a frame that is not ready can fail here, though waited_ also counts the settling
        // frames. The message names the stops passed so far, which shows where the tour hung.
        if (waited_ > kStepLimit)
            Fail(fmt::format("stuck after '{}' for {} frames", trail_.empty() ? "the start" : trail_,
                             kStepLimit));
        return;
    }
    Act();
}

// One step: wait for a screen, let it settle (fades, panels scaling in), maybe record a stop,
// then press what leads on.
struct StepPlan {
    const char* stop;  // none: not a stop
    int settle;        // frames the screen gets to settle
};

bool ScreenTour::Ready() {
    auto scene = Scene();
    // Has to come before the Covered test: the advert waited for is itself a cover, so this step
    // would otherwise never be ready.
    if (step_ == Step::WaitSkipAdvert)  // the stop is the advert that covers the game
        return scene && AdvertShowing();
    if (!scene || !scene->IsEnter() || Covered())
        return false;
    switch (step_) {
        // Ready means the rewarded video can be played, as the next press depends on it.
        case Step::WaitVideoReady:
            return RewardedVideoReady();
        case Step::WaitBrains:
            return EnoughBrainsForAHint();
        case Step::WaitHint:
            return static_cast<bool>(ShowingDialog<Rook::UI::NotificationOkDialog>());
        case Step::WaitRate:
            return static_cast<bool>(ShowingDialog<Rook::UI::RateDialog>());
        case Step::WaitGameplay:
            return scene->LevelRoot() && Showing<GameplayViewPresenter>();
        case Step::WaitSettings:
            return Showing<SettingViewPresenter>();
        // Waits for the screen to go away, so that the solution's presses do not land on it.
        case Step::WaitSettingsClosed:
            return !Showing<SettingViewPresenter>();
        case Step::WaitWin:
        case Step::WaitWin2:
            return Showing<WinViewPresenter>();
        case Step::WaitPlayDialog:
        case Step::WaitLevel2Dialog:
            return Showing<MapViewPresenter>() && PlayDialog();
        // The dialog has to be gone and the arrow at rest, or the press on the level button could
        // be blocked or miss a moving map.
        case Step::WaitMap: {
            auto map = Presenter<MapViewPresenter>();
            return map && map->IsShowing() && !map->IsArrowMoving() && !PlayDialog();
        }
        // The order test keeps the level just won from passing for level 2, and the map must have
        // left the screen.
        case Step::WaitLevel2:
            return scene->LevelRoot() && scene->CurrentLevel() && scene->CurrentLevel()->Order() == 2 &&
                   Showing<GameplayViewPresenter>() && !Showing<MapViewPresenter>();
        // The same map and dialog as in WaitPlayDialog, but here the arrow must have stopped as
        // well.
        case Step::WaitBack: {
            auto map = Presenter<MapViewPresenter>();
            return map && map->IsShowing() && !map->IsArrowMoving() && PlayDialog();
        }
        // Steps without a screen of their own, such as Solve, need nothing beyond the checks
        // above.
        default:
            return true;
    }
}

void ScreenTour::Pass(const std::string& stop) {
    // Adds the stop and its frame number, so the trail reads like "gameplay@95 settings@140".
    trail_ += fmt::format("{}{}@{}", trail_.empty() ? "" : " ", stop, Time::frameCount());
    if (stop == stop_)
        reached_ = true;
}

// Only prepares the solution; the playing is done by BeforeFrame on later calls. On failure
// solver_ stays empty and the error stops the tour. The scene is used unchecked, because Ready has
// just seen it in the same call.
void ScreenTour::StartSolving(Step after) {
    auto scene = Scene();
    const auto address = scene->CurrentLevel() ? scene->CurrentLevel()->TemplateAddress() : std::string();
    const auto script = SolutionOf(address);
    if (script.empty()) {
        Fail(fmt::format("level '{}' has no solution script", address));
        return;
    }
    try {
        // Parsing the script and building the player can both throw, and either becomes the tour's
        // error.
        solver_ = std::make_unique<SolutionPlayer>(scene->LevelRoot(), ParseSolutionScript(script, address),
                                                   frameSeconds_);
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    // Sends the solution's presses through the same sink as the taps. The tour owns the solver, so
    // the captured this stays valid.
    solver_->SetPointerSink([this](Vec2 at, bool down) { Press(at, down); });
    afterSolving_ = after;
}

void ScreenTour::Act() {
    // Pairs each step with its stop name and the frames its screen gets to settle.
    static const auto plan = [](Step s) -> StepPlan {
        switch (s) {
            case Step::WaitGameplay: return {"gameplay", 40};
            case Step::WaitVideoReady: return {nullptr, 0};
            case Step::WaitBrains: return {nullptr, 30};  // the flying brains land
            case Step::WaitHint: return {"hint", 40};
            case Step::WaitSkipAdvert: return {"skip", 10};
            case Step::WaitSettings: return {"settings", 30};
            case Step::WaitRate: return {"rate", 40};
            case Step::WaitSettingsClosed: return {nullptr, 10};
            case Step::WaitWin: return {"win", 70};
            case Step::WaitPlayDialog: return {"play", 40};
            case Step::WaitMap: return {"map", 20};
            case Step::WaitLevel2Dialog: return {nullptr, 40};
            case Step::WaitLevel2: return {"level2", 40};
            case Step::WaitWin2: return {nullptr, 70};
            case Step::WaitBack: return {"back", 40};
            default: return {nullptr, 0};
        }
    };
    const StepPlan p = plan(step_);
    // With settle 40, forty ready frames end here and the forty-first acts; with 0 the first ready
    // frame acts.
    if (settle_ < p.settle) {
        ++settle_;
        return;
    }
    // Recorded before anything is pressed, so when this is the wanted stop the screen is left as
    // it stands.
    if (p.stop != nullptr) {
        Pass(p.stop);
        if (reached_)
            return;
    }
    auto scene = Scene();
    Step next = step_;
    switch (step_) {
        case Step::WaitGameplay:
            // The hint and skip routes leave here and go by way of the rewarded video; all others
            // start with the settings.
            if (stop_ == "hint" || stop_ == "skip") {
                next = Step::WaitVideoReady;
                break;
            }
            // Ready saw this screen showing in the same call, so its presenter is used without a
            // null check.
            Tap(Presenter<GameplayViewPresenter>()->View()->settingButton, "gameplay screen's settings button");
            next = Step::WaitSettings;
            break;
        case Step::WaitVideoReady:
            // Skip stops while its advert is up. Hint has the video played first, then waits until
            // the brains cover the price.
            if (stop_ == "skip") {
                Tap(Presenter<GameplayViewPresenter>()->View()->skipButton, "gameplay screen's skip button");
                next = Step::WaitSkipAdvert;
            } else {
                Tap(Presenter<GameplayViewPresenter>()->View()->videoButton, "gameplay screen's video button");
                next = Step::WaitBrains;
            }
            break;
        case Step::WaitBrains:
            Tap(Presenter<GameplayViewPresenter>()->View()->hintsButton, "gameplay screen's hint button");
            next = Step::WaitHint;
            break;
        case Step::WaitSettings:
            // The rate dialog is a side branch off the settings; other routes close them and play
            // the level.
            if (stop_ == "rate") {
                Tap(Presenter<SettingViewPresenter>()->View()->rateButton, "settings' rate button");
                next = Step::WaitRate;
                break;
            }
            Tap(Presenter<SettingViewPresenter>()->View()->backButton, "settings' back button");
            next = Step::WaitSettingsClosed;
            break;
        case Step::WaitSettingsClosed:
            StartSolving(Step::WaitWin);
            next = Step::Solve;
            break;
        case Step::WaitWin:
            Tap(Presenter<WinViewPresenter>()->View()->nextButton, "win screen's next button");
            next = Step::WaitPlayDialog;
            break;
        case Step::WaitPlayDialog:
            // Answers no so that the map stays up and level 2 is opened by its own button.
            Tap(PlayDialog()->noButton, "play dialog's no button");
            next = Step::WaitMap;
            break;
        case Step::WaitMap: {
            auto map = Presenter<MapViewPresenter>();
            auto levels = GameContext::Current()->LevelRepository();
            auto worlds = GameContext::Current()->MapRepository();
            auto level2 = levels ? levels->GetByOrder(2) : nullptr;
            auto world = level2 && worlds ? worlds->GetMapByLevelId(level2->Id()) : nullptr;
            // The view finds a level by its world's order, the level's order and the number of
            // worlds, so the world is first looked up through the level's id. Any missing link
            // gives an empty reference and the one error below.
            auto view = world ? map->View()->GetLevelView(world->Order(), 2, worlds->MapNumber()) : Ref<LevelView>();
            if (!view) {
                Fail("level 2 has no button on the map");
                return;
            }
            Tap(Ref<Button>(view->GetComponent<Button>()), "map's level 2 button");
            next = Step::WaitLevel2Dialog;
            break;
        }
        case Step::WaitLevel2Dialog:
            Tap(PlayDialog()->yesButton, "play dialog's yes button");
            next = Step::WaitLevel2;
            break;
        case Step::WaitLevel2:
            StartSolving(Step::WaitWin2);
            next = Step::Solve2;
            break;
        case Step::WaitWin2:
            Tap(Presenter<WinViewPresenter>()->View()->nextButton, "win screen's next button");
            next = Step::WaitBack;
            break;
        // The end of the main route. A stop name that matched nothing on the way also ends up
        // here, as Done without being reached.
        case Step::WaitBack:
            next = Step::Done;
            break;
        default:
            break;
    }
    // Moves on even when a tap has failed, which does no harm because BeforeFrame does nothing
    // more after an error.
    step_ = next;
    waited_ = settle_ = 0;
}

}  // namespace Game
