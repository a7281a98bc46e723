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
#include "game/screens/WinScreen.h"

namespace Game {

using namespace engine;
using Rook::EventSystem::Messenger;

namespace {

Ref<GameScene> Scene() {
    return Ref<GameScene>(GameObject::FindObjectOfType<GameScene>());
}

bool WinShowing() {
    auto scene = Scene();
    if (!scene || !scene->ScenePresenter())
        return false;
    auto win = scene->ScenePresenter()->GetViewPresenter<WinViewPresenter>("default");
    return win && win->IsShowing();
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
        Messenger::RemoveListener(EventKey::LevelComplete, this, &WorldPlayThrough::OnLevelComplete);
}

void WorldPlayThrough::Fail(const std::string& why) {
    if (error_.empty())
        error_ = why;
    step_ = Step::Done;
}

void WorldPlayThrough::StartLevel(std::size_t index) {
    index_ = index;
    waited_ = 0;
    step_ = Step::WaitLevel;
    auto scene = Scene();
    if (scene && scene->CurrentLevel() && scene->LevelRoot() &&
        scene->CurrentLevel()->Order() == orders_[index])
        return;  // the game scene opened on it
    Messenger::Broadcast(EventKey::PlayLevel, orders_[index]);
}

void WorldPlayThrough::BeforeFrame() {
    if (releaseDue_) {  // a press's release, the frame after it went down
        releaseDue_ = false;
        if (pointer_)
            pointer_(releaseAt_, false);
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
            Messenger::AddListener(EventKey::LevelComplete, this, &WorldPlayThrough::OnLevelComplete);
            listening_ = true;
            StartLevel(0);
            return;
        }
        case Step::WaitLevel:
            if (scene && scene->LevelRoot() && scene->CurrentLevel() &&
                scene->CurrentLevel()->Order() == orders_[index_] && !Covered()) {
                if (waited_ >= kSettleFrames) {
                    waited_ = 0;
                    step_ = Step::Picture;
                }
            } else if (waited_ > kStepLimit) {
                Fail(fmt::format("level {} did not start", orders_[index_]));
            }
            return;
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
            const auto all = text ? nlohmann::json::parse(text->text(), nullptr, false)
                                  : nlohmann::json();
            if (!all.is_object() || !all.contains(address) || !all[address].contains("solution")) {
                Fail(fmt::format("level {} has no solution script", address));
                return;
            }
            try {
                solver_ = std::make_unique<SolutionPlayer>(
                    scene->LevelRoot(), ParseSolutionScript(all[address]["solution"].dump(), address),
                    frameSeconds_);
            } catch (const std::exception& e) {
                Fail(e.what());
                return;
            }
            completions_ = 0;
            waited_ = 0;
            step_ = Step::Solve;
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
            waited_ = 0;
            step_ = Step::WaitWin;
            return;
        case Step::WaitWin: {
            if (Covered())
                return;  // an interstitial first
            if (auto rate = RateDialogShowing()) {
                if (waited_ < 30 || !rate->laterBut)
                    return;  // the dialog's animation in
                if (const auto box = RectLayout::ScreenBounds(rate->laterBut->transform()); box && pointer_) {
                    releaseAt_ = box->center();
                    pointer_(releaseAt_, true);
                    releaseDue_ = true;
                    waited_ = 0;
                }
                return;
            }
            if (!WinShowing()) {
                if (waited_ > kStepLimit)
                    Fail(fmt::format("no win screen after level {}", orders_[index_]));
                return;
            }
            if (waited_ < kSettleFrames)
                return;
            if (index_ + 1 < orders_.size()) {
                StartLevel(index_ + 1);
            } else {
                finished_ = true;
                step_ = Step::Done;
            }
            return;
        }
        case Step::Done:
            return;
    }
}

}  // namespace Game
