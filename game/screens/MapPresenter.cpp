/*
 * Drives the map screen through a chain of coroutines: ShowAsync builds the world list on the
 * first show, UpdateWorldState scrolls to the current world, and OnLoadCompletedHandler places or
 * moves the arrow and then offers the level. Each coroutine keeps its own copy of the alive_ flag
 * and tests it after a wait, because the presenter may be destroyed meanwhile. Level taps arrive
 * by messenger between show and hide, and are ignored while isArrowMoving is set. Agreeing in the
 * dialog hides the map and broadcasts PlayLevel.
 */
#include "game/screens/MapPresenter.h"

#include <algorithm>

#include "engine/async/FrameWaits.h"
#include "engine/content/Sprite.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/ModalDialogs.h"
#include "framework/messaging/Messenger.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/core/EventKey.h"
#include "game/screens/GameplayScreens.h"

namespace Game {

using namespace engine;
using Framework::DialogId;
using Rook::EventSystem::Callback;
using Rook::EventSystem::Messenger;

MapViewPresenter::MapViewPresenter(
    Rook::UI::BaseScenePresenter* scenePresenter, engine::Ref<engine::Transform> transform,
    std::shared_ptr<GameData> gameData, std::shared_ptr<ILevelRepository> levelRepository,
    std::shared_ptr<IMapRepository> mapRepository,
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader,
    Ref<Rook::UI::DialogManager> dialogManager,
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads)
    : BaseViewPresenter(scenePresenter, std::move(transform)),
      gameData_(std::move(gameData)),
      levelRepository_(std::move(levelRepository)),
      mapRepository_(std::move(mapRepository)),
      assetLoader_(std::move(assetLoader)),
      dialogManager_(std::move(dialogManager)),
      ads_(std::move(ads)) {}

// Setting the flag to false tells suspended coroutines and an open dialog, which hold copies of
// the pointer, not to touch this object any more.
MapViewPresenter::~MapViewPresenter() {
    *alive_ = false;
    // Needed when the presenter is destroyed while shown; OnHide has otherwise removed the
    // listener and cleared the flag. The callback is built from the same object and method as the
    // one added.
    if (listening_)
        Messenger::RemoveListener<Ref<LevelView>>(
            EventKey::ClickLevel, Callback<Ref<LevelView>>(this, &MapViewPresenter::OnClickLevel));
}

std::int32_t MapViewPresenter::WorldNumber() const {
    return mapRepository_->MapNumber();
}

// The list is shown in reverse, last world first. With 5 worlds, order 0 becomes 5 - 0 - 1 = 4 and
// order 4 becomes 0. This expects orders to count from 0 without gaps.
std::int32_t MapViewPresenter::ConvertWorldOrderToVisualOrder(std::int32_t worldOrder) const {
    return WorldNumber() - worldOrder - 1;
}

// True when the arrow is not yet at the given level. With the arrow at world 1, level 4, asking
// for 1 and 5 gives true, and asking for 1 and 4 gives false. Without a view it is true as well.
bool MapViewPresenter::CheckMoveArrow(std::int32_t worldOrder, std::int32_t levelOrder) const {
    return !view_ || worldOrder != view_->ArrowWorldOrder() ||
           levelOrder != view_->ArrowLevelOrder();
}

void MapViewPresenter::AddViews() {
    view_ = AddView<MapView>("default", true);
    if (view_)
        settingSub_ = view_->OnClickSetting.Add([this] { OnClickSetting(); });
    worldItems.clear();
}

void MapViewPresenter::OnClickSetting() {
    ShowDefaultPresenter<SettingViewPresenter>(ScenePresenter());
}

void MapViewPresenter::OnShow() {
    ShowAsync().Forget();
}

Task<> MapViewPresenter::ShowAsync() {
    // Copied before the first wait: afterwards this may be gone and alive_ with it, but the local
    // pointer still holds the flag.
    std::shared_ptr<bool> alive = alive_;
    // The banner is off while the map is up; OnHide brings it back.
    if (ads_ && ads_->Banner())
        ads_->Banner()->Hide();
    if (!isMapInitialized_) {
        if (initializing_)
            co_return;  // the first show is still building the list
        // Set before the wait, so a second show during the build returns above. The first call
        // then carries on for both, provided the map is showing when the build ends.
        initializing_ = true;
        co_await InitWorldState();
        if (!*alive)
            co_return;
        initializing_ = false;
        isMapInitialized_ = true;
    }
    if (!IsShowing())
        co_return;  // hidden while the list was being built
    // Not awaited, so the tap listener below is added without waiting for the arrow to finish.
    UpdateWorldState().Forget();
    // Hiding and showing again must not leave two listeners, or one tap would be handled twice.
    if (!listening_) {
        Messenger::AddListener<Ref<LevelView>>(
            EventKey::ClickLevel, Callback<Ref<LevelView>>(this, &MapViewPresenter::OnClickLevel));
        listening_ = true;
    }
}

void MapViewPresenter::OnHide() {
    if (ads_ && ads_->Banner())
        ads_->Banner()->Show();
    if (view_) {
        view_->SetActiveArrow(false);
        view_->HideInteractiveUI();
    }
    if (listening_)
        Messenger::RemoveListener<Ref<LevelView>>(
            EventKey::ClickLevel, Callback<Ref<LevelView>>(this, &MapViewPresenter::OnClickLevel));
    listening_ = false;
}

Task<> MapViewPresenter::InitWorldState() {
    std::shared_ptr<bool> alive = alive_;
    auto level = levelRepository_->GetByOrder(gameData_->CurrentLevelOrder());
    auto world = level ? mapRepository_->GetMapByLevelId(level->Id()) : nullptr;
    // Records the current level as the arrow's place before the first show goes on. CheckMoveArrow
    // then finds nothing to move, and the arrow is simply put there instead of travelling.
    if (view_ && level && world)
        view_->SetArrowOrderData(world->Order(), level->Order());
    if (view_ && view_->mapVisualBuilder)
        view_->mapVisualBuilder->Init(assetLoader_, levelRepository_);
    std::vector<WorldVisualData> items;
    // Collects one entry per world and loads its pictures one after another. The loaded sprites
    // are not kept here; the wait just makes sure the loads end before the list is handed over.
    for (const auto& map : mapRepository_->GetAll()) {
        if (!map)
            continue;
        items.push_back({map->Order(), map->StatueKey(), map->BackgroundKey(), map->LevelIds(),
                         false});
        if (assetLoader_) {
            if (!map->BackgroundKey().empty())
                co_await assetLoader_->LoadAsync<Sprite>(map->BackgroundKey());
            // Tested after each possible wait, since the loop goes on to use the members.
            if (!*alive)
                co_return;
            if (!map->StatueKey().empty())
                co_await assetLoader_->LoadAsync<Sprite>(map->StatueKey());
            if (!*alive)
                co_return;
        }
    }
    // Must come before the reversal: worlds 0, 1, 2 mark world 2, which then moves to the front as
    // 2, 1, 0. Marking after it would pick world 0. The check matters because back() on an empty
    // vector is undefined.
    if (!items.empty())
        items.back().IsEndMap = true;
    std::reverse(items.begin(), items.end());
    // Copied first, because the move below gives the items away to the builder.
    worldItems = items;
    if (view_ && view_->mapVisualBuilder)
        view_->mapVisualBuilder->LoadData(std::move(items));
}

Task<> MapViewPresenter::UpdateWorldState() {
    std::shared_ptr<bool> alive = alive_;
    auto level = levelRepository_->GetByOrder(gameData_->CurrentLevelOrder());
    auto world = level ? mapRepository_->GetMapByLevelId(level->Id()) : nullptr;
    if (level && world && view_ && view_->mapVisualBuilder) {
        // The level's place inside its world sets the scroll offset, 100 units a level: k = 3
        // gives -300.
        const std::int32_t k = mapRepository_->GetLevelOrderInMap(level->Id());
        view_->mapVisualBuilder->JumpToDataIndexImmediately(
            ConvertWorldOrderToVisualOrder(world->Order()), -100.f * static_cast<float>(k));
    }
    co_await Delay(150);
    if (*alive)
        OnLoadCompletedHandler().Forget();
}

Task<> MapViewPresenter::OnLoadCompletedHandler() {
    std::shared_ptr<bool> alive = alive_;
    // Blocks level taps from here until the arrow has settled, so a tap cannot move it in the
    // middle of the animation.
    isArrowMoving = true;
    if (view_) {
        view_->SetScrollInteractable(false);
        view_->FadeIn();
    }
    // Raised before the arrow is shown or moved, so subscribers must not take it as the end of the
    // animation.
    OnLoadCompleted();
    if (view_)
        view_->SetActiveArrow(true);
    auto level = levelRepository_->GetByOrder(gameData_->CurrentLevelOrder());
    auto world = level ? mapRepository_->GetMapByLevelId(level->Id()) : nullptr;
    if (!level || !world || !view_) {
        isArrowMoving = false;
        co_return;
    }
    const std::int32_t worlds = WorldNumber();
    // The first level has no predecessor to travel from, so the arrow is placed directly.
    if (levelRepository_->IsFirst(level.get())) {
        view_->SetArrowToLevel(world->Order(), level->Order(), worlds);
    } else {
        auto previous = levelRepository_->GetPreviousLevel(level->Id());
        auto previousWorld = previous ? mapRepository_->GetMapByLevelId(previous->Id()) : nullptr;
        // Places the arrow without animation if it is already there or the starting point is
        // unknown. The branch after it animates only when the previous world's cell exists in the
        // view; otherwise there is nowhere to start and the arrow jumps.
        if (!CheckMoveArrow(world->Order(), level->Order()) || !previous || !previousWorld) {
            view_->SetArrowToLevel(world->Order(), level->Order(), worlds);
        } else if (view_->HasWorldCellView(previousWorld->Order(), worlds)) {
            co_await view_->MoveArrow(previousWorld->Order(), previous->Order(), world->Order(),
                                      level->Order(), worlds, 1.5f);
            // The animation is another wait, so the flag is tested again before the view is used.
            if (!*alive)
                co_return;
        } else {
            view_->SetArrowToLevel(world->Order(), level->Order(), worlds);
        }
    }
    // The level changes to Unlock only after the arrow has arrived; a level without a view at the
    // moment is skipped.
    if (auto levelView = view_->GetLevelView(world->Order(), level->Order(), worlds))
        levelView->SetState(LevelState::Unlock);
    ShowPlayDialog(level->Order());
    view_->SetScrollInteractable(true);
    view_->ShowInteractiveUI();
    // Cleared last, once the dialog has been offered and scrolling is back on.
    isArrowMoving = false;
}

void MapViewPresenter::OnClickLevel(Ref<LevelView> levelView) {
    if (!levelView || isArrowMoving)
        return;
    // Spare slots are no levels: a tap on one starts nothing.
    if (levelView->State() == LevelState::Lock || levelView->State() == LevelState::Development ||
        levelView->LevelId().empty())
        return;
    // The id on the view must be known to the repository; an unknown one moves no arrow and opens
    // no dialog.
    if (!levelRepository_->GetById(levelView->LevelId()))
        return;
    if (view_) {
        // The new place is recorded along with the move, so a later CheckMoveArrow compares with
        // the tapped level.
        view_->SetArrowOrderData(levelView->WorldOrder(), levelView->LevelOrder());
        view_->SetArrowToLevel(
            view_->GetLevelView(levelView->WorldOrder(), levelView->LevelOrder(), WorldNumber()));
    }
    ShowPlayDialog(levelView->LevelOrder());
}

void MapViewPresenter::ShowPlayDialog(std::int32_t levelOrder) {
    if (!dialogManager_)
        return;
    auto dialog =
        dialogManager_->TryShowModalDialogOnce<Rook::UI::YesNoDialog>(DialogId::GenericYesNo);
    // No dialog came back, so there is nothing to fill in and the call ends quietly.
    if (!dialog)
        return;
    dialog->SetContentText("LEVEL " + std::to_string(levelOrder));
    std::shared_ptr<bool> alive = alive_;
    // The dialog can outlive this presenter, so the callback carries the flag and tests it before
    // using this.
    dialog->SetYesCallback([this, alive, levelOrder] {
        if (!*alive)
            return;
        // Hiding comes before the message, so PlayLevel listeners run after the map has been told
        // to close.
        Hide();
        Messenger::Broadcast(EventKey::PlayLevel, static_cast<std::int32_t>(levelOrder));
    });
}

}  // namespace Game
