/*
 * Joins a generic recycling list to the map's cells and lets the map view find level buttons
 * through it. LoadData stores the items and reloads the scroll list, which asks back through the
 * delegate methods for the count, the size and each cell; a derived list answers with
 * NumberOfCells and OnGetCellView. Hook sets up that link once and is called from several entry
 * points, so loading may come before Start. Visibility events travel the other way, from the
 * scroll list through OnCellVisibilityChanged to MapView. An item's position in the vector is its
 * data index throughout.
 */
#pragma once
// The world map's views: one cell per world in a recycling list (last world first), each with
// its background, statue and level buttons; and the map view with the travelling arrow.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RecyclingScrollList.h"
#include "framework/ui/BaseView.h"
#include "game/levels/LevelRepository.h"
#include "game/levels/LevelState.h"
#include "services/assets/AssetLoader.h"

namespace Game {

// One world as the map shows it.
struct WorldVisualData {
    std::int32_t Order = 0;  // 0-based world order
    // Empty means the world has no statue, and the cell's statue picture is cleared.
    std::string StatueKey;
    // Empty means nothing is loaded and the background image is left as it is.
    std::string BackgroundKey;
    // Level ids, looked up in the repository; the id at position i goes to slot i of the cell.
    std::vector<std::string> Levels;
    // Turns the cell's end clouds on; any other world turns them off, as a reused cell may still
    // show them.
    bool IsEndMap = false;
};

// A level button of a world cell. A click broadcasts "clklv" with the view itself.
class LevelView : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> levelStateImage;
    engine::Ref<engine::Label> levelOrderText;
    engine::AssetRef<engine::Sprite> lockSprite;
    engine::AssetRef<engine::Sprite> completeSprite;
    engine::AssetRef<engine::Sprite> skipSprite;

    std::int32_t WorldOrder() const { return worldOrder_; }
    std::int32_t LevelOrder() const { return levelOrder_; }
    const std::string& LevelId() const { return levelId_; }
    LevelState State() const { return state_; }

    // An empty id marks a slot with no level behind it.
    void SetLevelId(std::string id) { levelId_ = std::move(id); }
    void SetWorldOrder(std::int32_t order) { worldOrder_ = order; }
    void SetOrderText(std::int32_t order);
    // Unlock shows the completed picture, Lock the lock, Skip the skipped one; other states leave
    // the picture as it is.
    void SetState(LevelState state);
    // What a click does: broadcasts "clklv" with this view.
    void Click();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::int32_t worldOrder_ = 0;
    // Search key for WorldCellView::GetLevelView. It is 0 before the first SetOrderText and for
    // ids the repository does not know.
    std::int32_t levelOrder_ = 0;
    std::string levelId_;
    LevelState state_ = LevelState::Lock;
    engine::Ref<engine::Button> button_;
    // Meaningful only while button_ is set; OnDestroy uses it to remove just this view's own
    // listener.
    engine::EventToken clickToken_ = 0;

    TB_REFLECT(LevelView, "Game", engine::Behaviour) {
        type.Field("levelStateImage", &LevelView::levelStateImage)
            .Field("levelOrderText", &LevelView::levelOrderText)
            .Field("lockSprite", &LevelView::lockSprite)
            .Field("completeSprite", &LevelView::completeSprite)
            .Field("skipSprite", &LevelView::skipSprite);
    }
};

// The cell of one world.
class WorldCellView : public engine::RecyclingCellView {
  public:
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Image> statueImage;
    // The slots set how many levels a cell can show; empty entries are skipped.
    std::vector<engine::Ref<LevelView>> levelViews;
    std::vector<engine::Ref<engine::Transform>> endClouds;

    // Refers to the cell's own copy, which the next SetData replaces; copy what must outlast that.
    const WorldVisualData& Data() const { return data_; }
    // Fills the slots at once (spare slots beyond the world's levels: state Development, no id,
    // numbered on from the catalogue's last level), then loads the background and the statue.
    // A world without a statue clears the statue picture; a picture that arrives after the cell
    // was given another world is dropped.
    engine::Task<> SetData(WorldVisualData data,
                           std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> loader,
                           std::shared_ptr<ILevelRepository> levels);
    engine::Ref<LevelView> GetLevelView(std::int32_t levelOrder) const;
    void ShowEndCloud() { SetEndClouds(true); }
    void HideEndCloud() { SetEndClouds(false); }

  private:
    void SetEndClouds(bool on);
    WorldVisualData data_;
    // Goes up with every SetData, so that an unfinished load can tell it is outdated.
    std::uint64_t generation_ = 0;

    TB_REFLECT(WorldCellView, "Game", engine::RecyclingCellView) {
        type.Field("bgImage", &WorldCellView::bgImage)
            .Field("statueImage", &WorldCellView::statueImage)
            .Field("levelViews", &WorldCellView::levelViews)
            .Field("endClouds", &WorldCellView::endClouds);
    }
};

// The designer fields of a recycling list of items.
class RecycleListBase : public engine::Behaviour {
  public:
    // While this is empty, jumps, reloads and refreshes do nothing and GetCellView finds no cell.
    engine::Ref<engine::RecyclingScrollList> scrollList;
    engine::Ref<engine::RecyclingCellView> cellViewTemplate;
    float cellViewSize = 100.f;
    engine::Ref<engine::ScrollRect> scrollRect;

    TB_REFLECT(RecycleListBase, "Game", engine::Behaviour) {
        type.Field("scrollList", &RecycleListBase::scrollList)
            .Field("cellViewTemplate", &RecycleListBase::cellViewTemplate)
            .Field("cellViewSize", &RecycleListBase::cellViewSize)
            .Field("scrollRect", &RecycleListBase::scrollRect);
    }
};

// A list of items of T shown with cell views of CV, every cell `cellViewSize` tall.
template <typename T, typename CV>
class BaseRecycleList : public RecycleListBase, public engine::IRecyclingListDelegate {
  public:
    // Raised with the cell already cast to CV; list cells of another type are left out.
    engine::Event<engine::Ref<CV>> OnCellVisibilityChanged;

    engine::Ref<engine::RecyclingCellView> CellTemplate() const { return cellViewTemplate; }
    float CellViewSize() const { return cellViewSize; }
    const std::vector<T>& Items() const { return items; }

    void LoadData(std::vector<T> newItems) {
        // The new items go in before the reload, so the list's questions are answered from them.
        // Pointers from an earlier GetItem are no longer valid.
        items = std::move(newItems);
        ReloadData();
    }
    void ReloadData() {
        // Links the list first, so that it has a delegate to ask even when data is loaded before
        // Start.
        Hook();
        if (scrollList)
            scrollList->ReloadData(0.f);
    }
    template <typename Compare>
    void Sort(Compare compare) {
        // Reorders the items without telling the list, so call ReloadData afterwards. The
        // comparison must be a strict weak ordering, and equal items may change places.
        std::sort(items.begin(), items.end(), compare);
    }
    void JumpToDataIndexImmediately(int dataIndex, float offset) {
        // Unlike JumpToDataIndex, this links the list first and passes the index on without a
        // range check.
        Hook();
        if (scrollList)
            scrollList->JumpToDataIndex(dataIndex, offset, 0.f);
    }
    void JumpToDataIndex(int dataIndex, std::function<void()> onComplete = {}) {
        // With 3 items, 0 to 2 pass, while -1 and 3 are logged. onComplete is not called then, so
        // no caller may depend on it for a bad index.
        if (dataIndex < 0 || dataIndex >= static_cast<int>(items.size())) {
            engine::Log::Error("Out of range data index " + std::to_string(dataIndex));
            return;
        }
        if (scrollList)
            scrollList->JumpToDataIndex(dataIndex, 0.f, 0.2f, std::move(onComplete));
    }
    void JumpToBeginning(std::function<void()> onComplete = {}) {
        // With no items there is no jump and onComplete is not called.
        if (scrollList && !items.empty())
            scrollList->JumpToDataIndex(0, 0.f, 0.1f, std::move(onComplete));
    }
    void JumpToEnd(std::function<void()> onComplete = {}) {
        // Five items give index 4; the check for an empty list keeps the index from becoming -1.
        if (scrollList && !items.empty())
            scrollList->JumpToDataIndex(static_cast<int>(items.size()) - 1, 0.f, 0.1f,
                                        std::move(onComplete));
    }
    void RefreshActiveCellViews() {
        if (scrollList)
            scrollList->RefreshActiveCellViews();
    }
    // The pointer leads into the items vector: use it at once, as LoadData replaces the contents
    // and Sort may put another item in that place.
    const T* GetItem(int dataIndex) const {
        if (dataIndex < 0 || dataIndex >= static_cast<int>(items.size()))
            return nullptr;
        return &items[static_cast<std::size_t>(dataIndex)];
    }
    // Switches one of the two: the scroll rectangle when set, otherwise the list itself.
    void SetInteractable(bool on) {
        if (scrollRect)
            scrollRect->SetEnabled(on);
        else if (scrollList)
            scrollList->SetInteractable(on);
    }
    engine::Ref<CV> GetCellView(int dataIndex) const {
        if (!scrollList)
            return {};
        auto view = scrollList->GetCellViewAtDataIndex(dataIndex);
        // A cast of a null pointer gives null, so a missing cell and a cell of another type both
        // come back as an empty reference.
        return engine::Ref<CV>(dynamic_cast<CV*>(view.get()));
    }

    // The delegate's answers.
    int GetNumberOfCells(engine::RecyclingScrollList&) override { return NumberOfCells(); }
    float GetCellViewSize(engine::RecyclingScrollList&, int) override { return cellViewSize; }
    engine::Ref<engine::RecyclingCellView> GetCellView(engine::RecyclingScrollList& list,
                                                       int dataIndex, int cellIndex) override {
        // Passes the list's request to the derived class; the overload with one argument looks up
        // an existing cell instead.
        return OnGetCellView(list, dataIndex, cellIndex);
    }

  protected:
    // Must agree with OnGetCellView: each index below this count needs an item.
    virtual int NumberOfCells() = 0;
    virtual engine::Ref<engine::RecyclingCellView> OnGetCellView(engine::RecyclingScrollList& list,
                                                                 int dataIndex, int cellIndex) = 0;

    void Start() override { Hook(); }
    void OnDestroy() override {
        // The list holds a plain pointer to this object, so the link is taken away before the
        // object goes.
        if (scrollList && hooked_)
            scrollList->SetDelegate(nullptr);
        // The handler captures this object, so the subscription must end with it.
        visibilityToken_.Reset();
        hooked_ = false;
    }
    // Registers as the list's delegate and passes its visibility events on (once).
    void Hook() {
        // Without a list the flag stays false, so a later call can still make the link.
        if (hooked_ || !scrollList)
            return;
        // Set before the list is touched, so a call that comes back into Hook from there returns
        // at once.
        hooked_ = true;
        scrollList->SetDelegate(this);
        visibilityToken_ =
            scrollList->onCellViewVisibilityChanged.Add([this](engine::Ref<engine::RecyclingCellView> v) {
                if (auto* cv = dynamic_cast<CV*>(v.get()))
                    OnCellVisibilityChanged(engine::Ref<CV>(cv));
            });
    }

    std::vector<T> items;

  private:
    bool hooked_ = false;
    engine::Subscription visibilityToken_;
};

// Supplies the map's cells. The items must run from the highest world order down to 0 without
// gaps, because MapView computes the index as worldNumber - worldOrder - 1.
class MapVisualBuilder : public BaseRecycleList<WorldVisualData, WorldCellView> {
  public:
    // Call before loading data: a cell filled without a repository has all its slots in state
    // Development, and without a loader it loads no pictures.
    void Init(std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader,
              std::shared_ptr<ILevelRepository> levelRepository);

  protected:
    int NumberOfCells() override { return static_cast<int>(items.size()); }
    engine::Ref<engine::RecyclingCellView> OnGetCellView(engine::RecyclingScrollList& list,
                                                         int dataIndex, int cellIndex) override;

  private:
    // SetData receives its own shared pointer, so a running load keeps the loader alive.
    std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader_;
    std::shared_ptr<ILevelRepository> levelRepository_;

    TB_REFLECT(MapVisualBuilder, "Game", RecycleListBase) {}
};

// Owns the arrow's position data as well as the fades. Any of its parts may be unset; the methods
// then skip the work that needs them.
class MapView : public Rook::UI::BaseView {
  public:
    engine::Ref<MapVisualBuilder> mapVisualBuilder;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> bgImage;
    // Hangs under a level button at rest and under arrowRoot, when there is one, while MoveArrow
    // runs.
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Button> settingBtn;
    engine::Ref<engine::Transform> arrowRoot;

    engine::Event<> OnClickSetting;

    std::int32_t ArrowWorldOrder() const { return arrowWorldOrder_; }
    std::int32_t ArrowLevelOrder() const { return arrowLevelOrder_; }

    // Meant to run once per view, since each call adds another click listener.
    void Initialize() override;
    void Show() override;
    void Hide() override;
    // Goes after Show, which leaves the canvas group transparent and closed to input.
    void FadeIn();
    void SetScrollInteractable(bool on);
    void SetActiveArrow(bool on);
    void StartAnimateArrow();
    void StopAnimateArrow();
    void ShowInteractiveUI();
    void HideInteractiveUI();

    // worldNumber is the count of worlds in the list. The result is empty when that world has no
    // cell or the cell has no such level.
    engine::Ref<LevelView> GetLevelView(std::int32_t worldOrder, std::int32_t levelOrder,
                                        std::int32_t worldNumber) const;
    bool HasWorldCellView(std::int32_t worldOrder, std::int32_t worldNumber) const;
    // Moves the arrow but leaves the stored orders alone; pair it with SetArrowOrderData when the
    // level changes.
    void SetArrowToLevel(const engine::Ref<LevelView>& levelView);
    void SetArrowToLevel(std::int32_t worldOrder, std::int32_t levelOrder,
                         std::int32_t worldNumber);
    // Stores the orders without moving the arrow, so visibility events follow the new world.
    void SetArrowOrderData(std::int32_t worldOrder, std::int32_t levelOrder);
    engine::Task<> MoveArrow(std::int32_t startWorldOrder, std::int32_t startLevelOrder,
                             std::int32_t destWorldOrder, std::int32_t destLevelOrder,
                             std::int32_t worldNumber, float duration);
    // True during a MoveArrow journey too, since that tween has the same target as the pulse.
    bool IsArrowAnimating() const;

  private:
    void OnCellVisibility(engine::Ref<WorldCellView> cell);
    engine::Ref<engine::Graphic> SettingGraphic() const;

    // Decides which cell's visibility events affect the arrow.
    std::int32_t arrowWorldOrder_ = 0;
    std::int32_t arrowLevelOrder_ = 0;
    engine::Subscription visibility_;

    TB_REFLECT(MapView, "Game", Rook::UI::BaseView) {
        type.Field("mapVisualBuilder", &MapView::mapVisualBuilder)
            .Field("canvasGroup", &MapView::canvasGroup)
            .Field("bgImage", &MapView::bgImage)
            .Field("arrow", &MapView::arrow)
            .Field("settingBtn", &MapView::settingBtn)
            .Field("arrowRoot", &MapView::arrowRoot);
    }
};

}  // namespace Game
