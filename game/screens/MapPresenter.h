/*
 * Holds the state that lets overlapping asynchronous steps share one presenter: flags for a build
 * in progress, a finished build, a moving arrow and an added listener, plus a shared life flag.
 * OnShow starts the chain and returns at once, so callers learn of progress through
 * OnLoadCompleted and the getters, not from the call itself.
 */
#pragma once
// The map screen's presenter: builds the world list once, jumps to the current world on every
// show, moves the arrow from the previous level to the current one and offers the current level;
// a tap on a level that is not locked (nor a spare slot) offers that level.
#include <memory>
#include <vector>

#include "ads/core/AdAdapters.h"
#include "engine/async/Task.h"
#include "engine/event/Event.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/core/GameData.h"
#include "game/levels/LevelRepository.h"
#include "game/levels/MapRepository.h"
#include "game/screens/MapView.h"
#include "services/assets/AssetLoader.h"

namespace Rook::UI {
class DialogManager;
}

namespace Game {

class MapViewPresenter : public Rook::UI::BaseViewPresenter {
  public:
    MapViewPresenter(Rook::UI::BaseScenePresenter* scenePresenter,
                     engine::Ref<engine::Transform> transform, std::shared_ptr<GameData> gameData,
                     std::shared_ptr<ILevelRepository> levelRepository,
                     std::shared_ptr<IMapRepository> mapRepository,
                     std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader,
                     engine::Ref<Rook::UI::DialogManager> dialogManager,
                     std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads);
    ~MapViewPresenter() override;

    engine::Ref<MapView> View() const { return view_; }
    // Raised on each show that gets as far as placing the arrow, not just the first.
    engine::Event<> OnLoadCompleted;
    // Stays true once the list is built; later shows reuse it.
    bool IsMapInitialized() const { return isMapInitialized_; }
    bool IsArrowMoving() const { return isArrowMoving; }
    // In display order, last world first; empty until the first build ends.
    const std::vector<WorldVisualData>& WorldItems() const { return worldItems; }

    bool CheckMoveArrow(std::int32_t worldOrder, std::int32_t levelOrder) const;
    std::int32_t ConvertWorldOrderToVisualOrder(std::int32_t worldOrder) const;
    // Ignores null views and taps made while the arrow moves.
    void OnClickLevel(engine::Ref<LevelView> levelView);
    // Also used after a show to offer the current level without a tap.
    void ShowPlayDialog(std::int32_t levelOrder);

  protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;
    void OnHide() override;

  private:
    engine::Task<> ShowAsync();
    engine::Task<> InitWorldState();
    engine::Task<> UpdateWorldState();
    engine::Task<> OnLoadCompletedHandler();
    void OnClickSetting();
    std::int32_t WorldNumber() const;

    std::shared_ptr<GameData> gameData_;
    std::shared_ptr<ILevelRepository> levelRepository_;
    std::shared_ptr<IMapRepository> mapRepository_;
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader_;
    engine::Ref<Rook::UI::DialogManager> dialogManager_;
    std::shared_ptr<Tavrin::Ads::Adapters::IAdAdapter> ads_;
    engine::Ref<MapView> view_;
    std::vector<WorldVisualData> worldItems;
    bool isMapInitialized_ = false;
    // Covers the time between the start and the end of the first build, when isMapInitialized_ is
    // still false.
    bool initializing_ = false;
    bool isArrowMoving = false;
    // Mirrors whether the ClickLevel listener is added, so adding and removing stay paired.
    bool listening_ = false;
    engine::Subscription settingSub_;
    // Shared so that coroutines and dialog callbacks can still read it after the presenter is
    // gone; the destructor sets it to false.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Game
