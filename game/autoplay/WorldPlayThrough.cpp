/*
 * Plays the game's levels in map order through pointer presses, as a state machine that
 * BeforeFrame moves on once per frame. For each level it waits for the start, takes a picture,
 * runs the solution script until the level completes, and goes through the win screen and the
 * map's dialog to the next one. The waiting steps share the counters waited_ and settled_, which
 * Next resets, and index_ picks the current level from the parallel lists orders_ and worlds_.
 * FirstWorld stops at its last win screen; WholeGame goes on to check the map after the last
 * level. An error ends the run through Fail.
 */
#include "game/autoplay/WorldPlayThrough.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectLayout.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/messaging/Messenger.h"
#include "framework/scenes/LoadingScenes.h"
#include "framework/scenes/SceneTransitions.h"
#include "game/autoplay/SolutionScript.h"
#include "game/core/EventKey.h"
#include "game/core/GameContext.h"
#include "game/scene/GameScene.h"
#include "game/screens/MapPresenter.h"
#include "game/screens/MapView.h"
#include "game/screens/WinScreen.h"

namespace Game {

using namespace engine;
using Rook::EventSystem::Messenger;

namespace {

// Looked up afresh on each call, so no step holds on to a scene across a scene change.
Ref<GameScene> Scene() {
    return Ref<GameScene>(GameObject::FindObjectOfType<GameScene>());
}

// Returns null while there is no scene or the scene has no presenter yet, so a waiting step can
// treat that as "not ready" instead of an error.
template <typename T>
std::shared_ptr<T> Presenter() {
    auto scene = Scene();
    if (!scene || !scene->ScenePresenter())
        return nullptr;
    return scene->ScenePresenter()->GetViewPresenter<T>("default");
}

bool WinShowing() {
    auto win = Presenter<WinViewPresenter>();
    return win && win->IsShowing();
}

// The map's dialog that offers the next level, once the map's arrow has come to rest on it.
Ref<Rook::UI::YesNoDialog> PlayDialog() {
    // An empty result while the arrow moves makes the waiting step's count start again. The first
    // yes/no dialog found is taken whatever it says; MapOffers checks its text.
    auto map = Presenter<MapViewPresenter>();
    auto* context = GameContext::Current();
    if (!map || !map->IsShowing() || map->IsArrowMoving() || context == nullptr ||
        !context->DialogManager())
        return {};
    for (const auto& d : context->DialogManager()->currentShowDialogs())
        if (auto* yesNo = dynamic_cast<Rook::UI::YesNoDialog*>(d.get()))
            return Ref<Rook::UI::YesNoDialog>(yesNo);
    return {};
}

// Scene-change covers and full-screen adverts: the game under them takes no presses.
bool Covered() {
    if (!GameObject::FindObjectsOfType<Rook::SceneManagement::BaseSceneTransition>(true).empty() ||
        !GameObject::FindObjectsOfType<Rook::SceneManagement::BaseLoadingScene>(true).empty())
        return true;
    // The overlay can be asked for on the desktop mediation alone; with another service the cast
    // gives null and this check finds no advert.
    auto mediation =
        std::dynamic_pointer_cast<sdk::DesktopAdMediation>(sdk::AdMediationService::SharedInstance());
    if (mediation && mediation->overlay())
        return true;
    return sdk::AppOpenAdService::Instance().overlay() != nullptr;
}

// Unlike PlayDialog this does not ask for the map, because the rating dialog is met while waiting
// for the win screen.
Ref<Rook::UI::RateDialog> RateDialogShowing() {
    auto* context = GameContext::Current();
    if (context == nullptr || !context->DialogManager())
        return {};
    for (const auto& d : context->DialogManager()->currentShowDialogs())
        if (auto* rate = dynamic_cast<Rook::UI::RateDialog*>(d.get()))
            return Ref<Rook::UI::RateDialog>(rate);
    return {};
}

}  // namespace

WorldPlayThrough::WorldPlayThrough(std::string pictureDir, PictureSink picture, PointerSink pointer,
                                   float frameSeconds, Scope scope)
    : pictureDir_(std::move(pictureDir)),
      picture_(std::move(picture)),
      pointer_(std::move(pointer)),
      frameSeconds_(frameSeconds),
      scope_(scope) {}

// The messenger was given a pointer to this object, which must not outlive it. The flag is needed
// because a run that ends before the level list is built never registered.
WorldPlayThrough::~WorldPlayThrough() {
    if (listening_)
        Messenger::RemoveListener(EventKey::LevelComplete, this,
                                  &WorldPlayThrough::OnLevelComplete);
}

// Keeps the first error, as later ones may merely follow from it. Done stops the steps, but a
// release still due is sent by the next BeforeFrame.
void WorldPlayThrough::Fail(const std::string& why) {
    if (error_.empty())
        error_ = why;
    step_ = Step::Done;
}

void WorldPlayThrough::Press(Vec2 at, bool down) {
    if (pointer_)
        pointer_(at, down);
}

// Presses now and leaves the release to the next BeforeFrame. On false the run has already failed,
// so callers must not call Next then: it would replace Done with a live step.
bool WorldPlayThrough::Tap(const Ref<Button>& button, const char* what) {
    const auto box = button ? RectLayout::ScreenBounds(button->transform()) : std::nullopt;
    if (!box) {
        Fail(fmt::format("the {} is not on the screen", what));
        return false;
    }
    const Vec2 at = box->center();
    auto hit = PointerEvents::Raycast(at);
    // The topmost graphic may be a part of the button, such as its label, so the test is on the
    // hierarchy and not on the button object itself.
    if (!hit || !hit->gameObject().transform().IsChildOf(button->transform())) {
        Fail(fmt::format("a press in the middle of the {} ({:.0f}, {:.0f}) lands on {}", what, at.x,
                         at.y, hit ? hit->gameObject().name() : std::string("nothing")));
        return false;
    }
    Press(at, true);
    releaseAt_ = at;
    releaseDue_ = true;
    return true;
}

// The path is noted in pictures_ even when no sink is set.
void WorldPlayThrough::Picture(const std::string& name) {
    const auto path = (std::filesystem::path(pictureDir_) / name).string();
    if (picture_)
        picture_(path);
    pictures_.push_back(path);
}

// Checks that the dialog, the level button and the arrow agree on the same level. The world counts
// from 0 and is printed plus one, so world 0 reads as "world 1".
bool WorldPlayThrough::MapOffers(std::int32_t order, std::int32_t world) {
    auto dialog = PlayDialog();
    const std::string want = fmt::format("LEVEL {}", order);
    // A missing dialog or text counts as an empty string, so it fails the comparison below with a
    // message instead of being dereferenced.
    const std::string shown = dialog && dialog->contentText ? dialog->contentText->text() : "";
    if (shown != want) {
        Fail(fmt::format("the map's play dialog reads \"{}\", not \"{}\"", shown, want));
        return false;
    }
    auto map = Presenter<MapViewPresenter>();
    auto* context = GameContext::Current();
    auto view = map ? map->View() : Ref<MapView>();
    const auto worlds = context && context->MapRepository() ? context->MapRepository()->MapNumber() : 0;
    auto button = view ? view->GetLevelView(world, order, worlds) : Ref<LevelView>();
    const auto box = button ? RectLayout::ScreenBounds(button->transform()) : std::nullopt;
    // The button's centre must lie on the screen: 0 is inside, the full width or height is
    // outside. A missing map, view or button leaves the box empty and ends here too, which is why
    // view can be used below without a test.
    const bool seen = box && box->center().x >= 0.f && box->center().y >= 0.f &&
                      box->center().x < static_cast<float>(Screen::width()) &&
                      box->center().y < static_cast<float>(Screen::height());
    if (!seen) {
        Fail(fmt::format("the map offers level {} but does not show its button (world {})", order,
                         world + 1));
        return false;
    }
    if (view->ArrowWorldOrder() != world || view->ArrowLevelOrder() != order) {
        Fail(fmt::format("the map's arrow stands at level {} of world {}, not at level {} of world {}",
                         view->ArrowLevelOrder(), view->ArrowWorldOrder() + 1, order, world + 1));
        return false;
    }
    return true;
}

// Also used to restart the current step with fresh counts, as WaitWin does after closing the
// rating dialog.
void WorldPlayThrough::Next(Step step) {
    step_ = step;
    waited_ = 0;
    settled_ = 0;
    pictureTaken_ = false;
}

// Asks for an unbroken run of ready frames. With frames = 3, two ready, one not and three ready
// give true on the sixth call. It stays true on later frames while ready holds, so a step can take
// a picture in one frame and press in the next. The time limit is tested on frames that are not
// ready, and false means either waiting or failed.
bool WorldPlayThrough::Settled(bool ready, int frames, const char* what) {
    if (!ready) {
        settled_ = 0;
        if (waited_ > kStepLimit)
            Fail(fmt::format("no {} after level {}", what, orders_[index_]));
        return false;
    }
    return ++settled_ >= frames;
}

void WorldPlayThrough::BeforeFrame() {
    // The release takes a frame of its own, so press and release are never seen in the same frame.
    // It comes before the Done test so that a finished or failed run does not leave the pointer
    // down.
    if (releaseDue_) {  // a press's release, the frame after it went down
        releaseDue_ = false;
        Press(releaseAt_, false);
        return;
    }
    if (step_ == Step::Done)
        return;
    ++waited_;
    auto scene = Scene();
    switch (step_) {
        case Step::WaitGame: {
            // The first start gets twice the usual limit.
            if (!scene || !scene->IsEnter() || Covered()) {
                if (waited_ > kStepLimit * 2)
                    Fail("the game scene did not come");
                return;
            }
            auto* context = GameContext::Current();
            auto maps = context ? context->MapRepository() : nullptr;
            auto levels = context ? context->LevelRepository() : nullptr;
            if (!maps || !levels || maps->GetAll().empty()) {
                Fail("the map has no world");
                return;
            }
            for (const auto& map : maps->GetAll()) {
                for (const auto& id : map->LevelIds()) {
                    // Ids the repository does not know are skipped. Both lists grow together, so
                    // orders_[i] and worlds_[i] describe the same level.
                    if (auto level = levels->GetById(id)) {
                        orders_.push_back(level->Order());
                        worlds_.push_back(map->Order());
                    }
                }
                if (scope_ == Scope::FirstWorld)
                    break;
            }
            if (orders_.empty()) {
                Fail(scope_ == Scope::FirstWorld ? "the first world has no level"
                                                 : "the map has no level");
                return;
            }
            // Registered once, after the early exits above and before the first level is played;
            // one registration serves the whole run.
            Messenger::AddListener(EventKey::LevelComplete, this,
                                   &WorldPlayThrough::OnLevelComplete);
            listening_ = true;
            index_ = 0;
            Next(Step::WaitLevel);
            return;
        }
        case Step::WaitLevel: {
            // The game opens on the player's current level; a fresh game's is the world's first.
            const bool on = scene && scene->LevelRoot() && scene->CurrentLevel() && !Covered();
            // Checked before settling, so a wrong level fails at once instead of being played with
            // its neighbour's place in the list.
            if (on && scene->CurrentLevel()->Order() != orders_[index_]) {
                Fail(fmt::format("the game opened on level {}, not on level {} (a saved game: "
                                 "play from a fresh data folder)",
                                 scene->CurrentLevel()->Order(), orders_[index_]));
                return;
            }
            if (!on) {
                settled_ = 0;
                if (waited_ > kStepLimit)
                    Fail(fmt::format("level {} did not start", orders_[index_]));
                return;
            }
            if (++settled_ >= kSettleFrames)
                Next(Step::Picture);
            return;
        }
        case Step::Picture: {
            const std::string address = scene->CurrentLevel()->TemplateAddress();
            Picture(fmt::format("level_{:02}_{}.png", orders_[index_], address));
            // One JSON object holds the scripts, keyed by the level's template address, each entry
            // with a "solution" array.
            auto text = std::dynamic_pointer_cast<TextAsset>(
                content::AssetDatabase::LoadAddress("LevelSolutions"));
            // Parsing without exceptions yields a discarded value on bad JSON. That is no object,
            // so it ends in the "no solution script" error below.
            const auto all =
                text ? nlohmann::json::parse(text->text(), nullptr, false) : nlohmann::json();
            if (!all.is_object() || !all.contains(address) || !all[address].contains("solution")) {
                Fail(fmt::format("level {} has no solution script", address));
                return;
            }
            try {
                // The array is turned back into text because the parser takes text; the address
                // goes along as the source, so a script error names its level.
                solver_ = std::make_unique<SolutionPlayer>(
                    scene->LevelRoot(),
                    ParseSolutionScript(all[address]["solution"].dump(), address), frameSeconds_);
            } catch (const std::exception& e) {
                Fail(e.what());
                return;
            }
            // Script touches take the same way as button presses, through Press.
            solver_->SetPointerSink([this](Vec2 at, bool down) { Press(at, down); });
            // Cleared before the first gesture, so that a completion from the level before cannot
            // end this one.
            completions_ = 0;
            Next(Step::Solve);
            return;
        }
        case Step::Solve:
            // The picture is taken this frame; the script's first touch comes with the next.
            if (completions_ == 0 || solver_->GestureUnderWay()) {
                try {
                    // The limit counts only once the script has run out, so a long script is not
                    // cut short. After its end the level may still complete until the limit is
                    // reached.
                    if (!solver_->Advance() && completions_ == 0 && waited_ > kStepLimit)
                        Fail(fmt::format("the script did not solve level {}", orders_[index_]));
                } catch (const std::exception& e) {
                    // Advance throws when an object, an answer or the camera is missing; caught
                    // here so that it ends the run with a message.
                    Fail(e.what());
                }
                return;
            }
            solver_.reset();
            ++solved_;
            Next(Step::WaitWin);
            return;
        case Step::WaitWin: {
            // After some levels a rating dialog or a full-screen advert comes before the win
            // screen: the dialog is closed by its "later" button, the advert is waited out (it
            // closes itself); the win screen's panel then comes in afresh.
            if (Covered()) {
                // The count is dropped so that whatever appears after the advert has to settle
                // from the start.
                settled_ = 0;
                if (waited_ > kStepLimit)
                    Fail(fmt::format("an advert did not close after level {}", orders_[index_]));
                return;
            }
            if (auto rate = RateDialogShowing()) {
                if (++settled_ < kDialogFrames)
                    return;  // the dialog's animation in
                // Starting the step anew clears the dialog's frames from settled_, which also
                // counts for the win screen, and gives the win screen the full time limit.
                if (Tap(rate->laterBut, "rating dialog's later button"))
                    Next(Step::WaitWin);
                return;
            }
            if (!Settled(WinShowing(), kSettleFrames, "win screen"))
                return;
            const bool last = index_ + 1 >= orders_.size();
            if (last && scope_ == Scope::FirstWorld) {
                finished_ = true;
                step_ = Step::Done;
                return;
            }
            // The press waits a frame so that the picture shows the win screen untouched;
            // pictureTaken_ lets the next frame pass this point.
            if (last && !pictureTaken_) {  // the game's last win screen
                pictureTaken_ = true;
                Picture("end_1_win.png");
                return;
            }
            // On to the next level as a player goes: the win screen's next button leads to the
            // map, whose dialog offers the next level.
            if (Tap(Presenter<WinViewPresenter>()->View()->nextButton, "win screen's next button"))
                Next(last ? Step::WaitEndMap : Step::WaitPlayDialog);
            return;
        }
        case Step::WaitPlayDialog: {
            // A covered map counts as having no dialog, since a press would not reach it.
            auto dialog = Covered() ? Ref<Rook::UI::YesNoDialog>() : PlayDialog();
            if (!Settled(static_cast<bool>(dialog), kDialogFrames, "play dialog on the map"))
                return;
            // The next entry exists, because WaitWin enters this step only when the current level
            // is not the last.
            const auto world = worlds_[index_ + 1];
            if (!MapOffers(orders_[index_ + 1], world))
                return;
            // Remembering the world makes one picture per run of levels in it: for levels in
            // worlds 0, 1, 1 the second level in world 1 is offered without another. World 1 is
            // saved as map_world_2.png.
            if (scope_ == Scope::WholeGame && world != mapPictured_) {
                // The map as it first shows this world, the dialog up; pressed the next frame.
                mapPictured_ = world;
                Picture(fmt::format("map_world_{}.png", world + 1));
                return;
            }
            if (Tap(dialog->yesButton, "play dialog's yes button")) {
                // Moved on only after the press is made, so that messages up to here name the
                // level just solved.
                index_ += 1;
                Next(Step::WaitLevel);
            }
            return;
        }
        case Step::WaitEndMap: {
            // After the game's last level its next level is itself: the map offers it again.
            auto dialog = Covered() ? Ref<Rook::UI::YesNoDialog>() : PlayDialog();
            if (!Settled(static_cast<bool>(dialog), kDialogFrames, "map after the last level"))
                return;
            if (!MapOffers(orders_.back(), worlds_.back()))
                return;
            if (!pictureTaken_) {
                pictureTaken_ = true;
                Picture("end_2_map.png");
                return;
            }
            if (Tap(dialog->noButton, "play dialog's no button"))
                Next(Step::WaitEndMapClosed);
            return;
        }
        case Step::WaitEndMapClosed: {
            // The dialog gone, the map is the player's again: its settings button takes presses.
            auto map = Presenter<MapViewPresenter>();
            auto* context = GameContext::Current();
            // An empty dialog list is required, so any other dialog coming up after the "no" keeps
            // the step waiting until the limit.
            const bool free = map && map->IsShowing() && context && context->DialogManager() &&
                              context->DialogManager()->currentShowDialogs().empty();
            if (!Settled(free, kDialogFrames, "map free of dialogs"))
                return;
            if (!pictureTaken_) {
                pictureTaken_ = true;
                Picture("end_3_map_closed.png");
                return;
            }
            const auto settings = map->View()->settingBtn;
            const auto box = settings ? RectLayout::ScreenBounds(settings->transform()) : std::nullopt;
            // This only tests where a press would land; none is made, and the settings stay
            // closed. An empty box gives an empty hit, so a missing button fails below before it
            // is dereferenced.
            auto hit = box ? PointerEvents::Raycast(box->center()) : Ref<Graphic>();
            if (!hit || !hit->gameObject().transform().IsChildOf(settings->transform())) {
                Fail(fmt::format("after the last level the map's settings button takes no press (it "
                                 "lands on {})",
                                 hit ? hit->gameObject().name() : std::string("nothing")));
                return;
            }
            // Set at the two successful ends of a run, here and in WaitWin; Fail leaves it alone,
            // although both lead to Done.
            finished_ = true;
            step_ = Step::Done;
            return;
        }
        case Step::Done:
            return;
    }
}

}  // namespace Game
