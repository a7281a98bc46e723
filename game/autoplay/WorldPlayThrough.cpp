#include "game/autoplay/WorldPlayThrough.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/content/Asset.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AdMediationService.h"
#include "engine/sdk/AppOpenAdService.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/ui/Button.h"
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
#include "game/screens/WinScreen.h"

namespace Game {

using namespace engine;
using Rook::EventSystem::Messenger;

namespace {

Ref<GameScene> Scene() {
    return Ref<GameScene>(GameObject::FindObjectOfType<GameScene>());
}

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
    auto mediation =
        std::dynamic_pointer_cast<sdk::DesktopAdMediation>(sdk::AdMediationService::SharedInstance());
    if (mediation && mediation->overlay())
        return true;
    return sdk::AppOpenAdService::Instance().overlay() != nullptr;
}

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
                                   float frameSeconds)
    : pictureDir_(std::move(pictureDir)),
      picture_(std::move(picture)),
      pointer_(std::move(pointer)),
      frameSeconds_(frameSeconds) {}

WorldPlayThrough::~WorldPlayThrough() {
    if (listening_)
        Messenger::RemoveListener(EventKey::LevelComplete, this,
                                  &WorldPlayThrough::OnLevelComplete);
}

void WorldPlayThrough::Fail(const std::string& why) {
    if (error_.empty())
        error_ = why;
    step_ = Step::Done;
}

void WorldPlayThrough::Press(Vec2 at, bool down) {
    if (pointer_)
        pointer_(at, down);
}

bool WorldPlayThrough::Tap(const Ref<Button>& button, const char* what) {
    const auto box = button ? RectLayout::ScreenBounds(button->transform()) : std::nullopt;
    if (!box) {
        Fail(fmt::format("the {} is not on the screen", what));
        return false;
    }
    const Vec2 at = box->center();
    auto hit = PointerEvents::Raycast(at);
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

void WorldPlayThrough::Next(Step step) {
    step_ = step;
    waited_ = 0;
    settled_ = 0;
}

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
            for (const auto& id : maps->GetAll().front()->LevelIds())
                if (auto level = levels->GetById(id))
                    orders_.push_back(level->Order());
            if (orders_.empty()) {
                Fail("the first world has no level");
                return;
            }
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
            const auto path = (std::filesystem::path(pictureDir_) /
                               fmt::format("level_{:02}_{}.png", orders_[index_], address))
                                  .string();
            if (picture_)
                picture_(path);
            pictures_.push_back(path);
            auto text = std::dynamic_pointer_cast<TextAsset>(
                content::AssetDatabase::LoadAddress("LevelSolutions"));
            const auto all =
                text ? nlohmann::json::parse(text->text(), nullptr, false) : nlohmann::json();
            if (!all.is_object() || !all.contains(address) || !all[address].contains("solution")) {
                Fail(fmt::format("level {} has no solution script", address));
                return;
            }
            try {
                solver_ = std::make_unique<SolutionPlayer>(
                    scene->LevelRoot(),
                    ParseSolutionScript(all[address]["solution"].dump(), address), frameSeconds_);
            } catch (const std::exception& e) {
                Fail(e.what());
                return;
            }
            solver_->SetPointerSink([this](Vec2 at, bool down) { Press(at, down); });
            completions_ = 0;
            Next(Step::Solve);
            return;
        }
        case Step::Solve:
            // The picture is taken this frame; the script's first touch comes with the next.
            if (completions_ == 0 || solver_->GestureUnderWay()) {
                try {
                    if (!solver_->Advance() && completions_ == 0 && waited_ > kStepLimit)
                        Fail(fmt::format("the script did not solve level {}", orders_[index_]));
                } catch (const std::exception& e) {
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
                settled_ = 0;
                if (waited_ > kStepLimit)
                    Fail(fmt::format("an advert did not close after level {}", orders_[index_]));
                return;
            }
            if (auto rate = RateDialogShowing()) {
                if (++settled_ < kDialogFrames)
                    return;  // the dialog's animation in
                if (Tap(rate->laterBut, "rating dialog's later button"))
                    Next(Step::WaitWin);
                return;
            }
            if (!Settled(WinShowing(), kSettleFrames, "win screen"))
                return;
            if (index_ + 1 >= orders_.size()) {
                finished_ = true;
                step_ = Step::Done;
                return;
            }
            // On to the next level as a player goes: the win screen's next button leads to the
            // map, whose dialog offers the next level.
            if (Tap(Presenter<WinViewPresenter>()->View()->nextButton, "win screen's next button"))
                Next(Step::WaitPlayDialog);
            return;
        }
        case Step::WaitPlayDialog: {
            auto dialog = Covered() ? Ref<Rook::UI::YesNoDialog>() : PlayDialog();
            if (!Settled(static_cast<bool>(dialog), kDialogFrames, "play dialog on the map"))
                return;
            if (Tap(dialog->yesButton, "play dialog's yes button")) {
                index_ += 1;
                Next(Step::WaitLevel);
            }
            return;
        }
        case Step::Done:
            return;
    }
}

}  // namespace Game
