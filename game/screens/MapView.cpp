/*
 * Fills one list cell per world and steers the arrow that marks a level. When the scroll list
 * needs a cell, MapVisualBuilder::OnGetCellView takes one from the list and starts
 * WorldCellView::SetData, which sets the buttons first and waits for pictures afterwards. MapView
 * reaches a button by turning a world order into a list index and asking the cell there, so
 * callers must expect an empty reference. The stored arrow orders link both halves: a cell's
 * visibility event affects the arrow only when the cell shows the arrow's world.
 */
#include "game/screens/MapView.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "game/screens/ScreenCommon.h"
#include "game/screens/ScreenEffects.h"
#include "framework/messaging/Messenger.h"
#include "game/core/EventKey.h"

namespace Game {

using namespace engine;
using Rook::EventSystem::Messenger;


// ---- LevelView ----

void LevelView::Awake() {
    button_ = GetComponent<Button>();
    if (button_)
        clickToken_ = button_->onClick.AddListener([this] { Click(); });
}

void LevelView::OnDestroy() {
    if (button_)
        button_->onClick.RemoveListener(clickToken_);
}

void LevelView::Click() {
    Messenger::Broadcast(EventKey::ClickLevel, Ref<LevelView>(this));
}

void LevelView::SetOrderText(std::int32_t order) {
    // Kept even without a label, because WorldCellView::GetLevelView finds a button by this
    // number.
    levelOrder_ = order;
    if (levelOrderText)
        levelOrderText->SetText(std::to_string(order));
}

void LevelView::SetState(LevelState state) {
    // Recorded before the switch, so State() also reports states that have no picture of their
    // own, such as Development.
    state_ = state;
    // Each case that reaches the end has set this pointer and the default returns, so it is not
    // null when read below.
    const AssetRef<Sprite>* picture = nullptr;
    switch (state) {
        case LevelState::Unlock: picture = &completeSprite; break;
        case LevelState::Lock: picture = &lockSprite; break;
        case LevelState::Skip: picture = &skipSprite; break;
        default: return;
    }
    if (levelStateImage)
        levelStateImage->SetSprite(*picture);
}

// ---- WorldCellView ----

void WorldCellView::SetEndClouds(bool on) {
    for (auto& cloud : endClouds) {
        if (cloud)
            cloud->gameObject().SetActive(on);
    }
}

Task<> WorldCellView::SetData(WorldVisualData data,
                              std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> loader,
                              std::shared_ptr<ILevelRepository> levels) {
    data_ = std::move(data);
    // Each call takes a new number and compares it after every wait. If call 1 is still loading
    // when call 2 starts, generation_ is 2, so call 1 sees 1 != 2 and stops without touching the
    // pictures.
    const std::uint64_t generation = ++generation_;
    if (data_.IsEndMap)
        ShowEndCloud();
    else
        HideEndCloud();
    const std::size_t count = data_.Levels.size();
    const std::int32_t levelNumber = levels ? levels->LevelNumber() : 0;
    // Runs over the slots, not the levels: ids beyond the last slot get no button.
    for (std::size_t i = 0; i < levelViews.size(); ++i) {
        const Ref<LevelView>& slot = levelViews[i];
        if (!slot)
            continue;
        if (i < count) {
            auto level = levels ? levels->GetById(data_.Levels[i]) : nullptr;
            if (level) {
                slot->SetState(level->State());
                slot->SetLevelId(level->Id());
                slot->SetOrderText(level->Order());
            } else {  // an id the catalogue lacks: shown as a spare slot
                slot->SetState(LevelState::Development);
                slot->SetLevelId("");
                slot->SetOrderText(0);
            }
        } else {
            slot->SetState(LevelState::Development);
            slot->SetLevelId("");
            // With 40 levels in the catalogue and 3 in this world, slot 3 shows 41 and slot 4
            // shows 42.
            slot->SetOrderText(levelNumber + 1 + static_cast<std::int32_t>(i - count));
        }
        slot->SetWorldOrder(data_.Order);
    }
    // The else branch runs just when the world has no statue key and the cell does have a statue
    // image.
    if (!data_.StatueKey.empty() || !statueImage) {
    } else {
        statueImage->SetSprite(std::shared_ptr<Sprite>());  // no statue: nothing left from before
    }
    if (!loader)
        co_return;
    // Local copies, because another SetData may replace data_ while this call waits.
    const std::string bgKey = data_.BackgroundKey;
    const std::string statueKey = data_.StatueKey;
    if (!bgKey.empty()) {
        auto sprite = co_await loader->LoadAsync<Sprite>(bgKey);
        if (generation != generation_)
            co_return;  // the cell shows another world now
        if (bgImage)
            bgImage->SetSprite(sprite);
    }
    if (!statueKey.empty()) {
        // Starts after the background has arrived, so the two loads run one after the other.
        auto sprite = co_await loader->LoadAsync<Sprite>(statueKey);
        if (generation != generation_)
            co_return;
        if (statueImage)
            statueImage->SetSprite(sprite);
    }
}

Ref<LevelView> WorldCellView::GetLevelView(std::int32_t levelOrder) const {
    // The first match wins. Spare slots carry numbers too, so a returned button may have an empty
    // level id.
    for (const auto& slot : levelViews) {
        if (slot && slot->LevelOrder() == levelOrder)
            return slot;
    }
    return {};
}

// ---- MapVisualBuilder ----

void MapVisualBuilder::Init(std::shared_ptr<Tavrin::Games::AssetManagement::IAssetLoader> assetLoader,
                            std::shared_ptr<ILevelRepository> levelRepository) {
    // Both are stored before Hook, since from then on the list can ask for cells, and filling them
    // uses both.
    assetLoader_ = std::move(assetLoader);
    levelRepository_ = std::move(levelRepository);
    Hook();
}

Ref<RecyclingCellView> MapVisualBuilder::OnGetCellView(RecyclingScrollList& list, int dataIndex,
                                                       int) {
    Ref<RecyclingCellView> view = list.GetCellView(cellViewTemplate);
    auto* cell = dynamic_cast<WorldCellView*>(view.get());
    const WorldVisualData* item = GetItem(dataIndex);
    // A view of another type or an index outside the items is handed back unfilled.
    if (cell != nullptr && item != nullptr)
        cell->SetData(*item, assetLoader_, levelRepository_).Forget();
    return view;
}

// ---- MapView ----

Ref<Graphic> MapView::SettingGraphic() const {
    if (!settingBtn)
        return {};
    return settingBtn->gameObject().GetComponent<Graphic>();
}

void MapView::Initialize() {
    BaseView::Initialize();
    if (settingBtn) {
        // The handler holds a reference and tests it at each click, so a click after the view is
        // gone does nothing.
        Ref<MapView> self(this);
        settingBtn->onClick.AddListener([self] {
            if (self)
                self->OnClickSetting();
        });
    }
    // The setting button starts transparent; ShowInteractiveUI fades it in.
    SetGraphicAlpha(SettingGraphic().get(), 0.f);
    if (mapVisualBuilder)
        visibility_ = mapVisualBuilder->OnCellVisibilityChanged.Add(
            [this](Ref<WorldCellView> cell) { OnCellVisibility(std::move(cell)); });
}

void MapView::OnCellVisibility(Ref<WorldCellView> cell) {
    // Relies on arrowWorldOrder_ being up to date; cells of other worlds leave the arrow as it is.
    if (!cell || cell->Data().Order != arrowWorldOrder_ || !arrow)
        return;
    arrow->gameObject().SetActive(cell->active);
    if (cell->active)
        StartAnimateArrow();
    else
        StopAnimateArrow();
}

void MapView::StartAnimateArrow() {
    if (!arrow)
        return;
    // Ends the earlier pulse and resets the scale, so repeated calls neither stack loops nor start
    // from a half-grown arrow.
    Tweens::KillByTarget(arrow.get());
    arrow->SetLocalScale({1.f, 1.f, 1.f});
    DOScale(*arrow, 1.2f, 0.8f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void MapView::StopAnimateArrow() {
    if (!arrow)
        return;
    // DOPlace also uses the arrow as its target, so this ends a running MoveArrow tween as well as
    // the pulse.
    Tweens::KillByTarget(arrow.get());
    arrow->SetLocalScale({1.f, 1.f, 1.f});
}

bool MapView::IsArrowAnimating() const {
    return arrow && Tweens::IsTweening(arrow.get());
}

void MapView::Show() {
    BaseView::Show();
    if (canvasGroup) {
        // The group stays transparent and takes no input until FadeIn is called and has finished.
        canvasGroup->SetAlpha(0.f);
        canvasGroup->SetInteractable(false);
    }
    if (bgImage) {
        SetGraphicAlpha(bgImage.get(), 0.f);
        DOFade(*bgImage, 1.f, 0.2f);
    }
    StartAnimateArrow();
}

void MapView::Hide() {
    BaseView::Hide();
    if (canvasGroup) {
        // Input stops at once, while the picture still needs 0.3 seconds to fade.
        canvasGroup->SetInteractable(false);
        DOFade(*canvasGroup, 0.f, 0.3f).SetEase(Ease::Linear);
    }
    StopAnimateArrow();
}

void MapView::FadeIn() {
    if (!canvasGroup)
        return;
    Ref<engine::CanvasGroup> group = canvasGroup;
    DOFade(*canvasGroup, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([group] {
        if (group)
            group->SetInteractable(true);
    });
}

void MapView::SetScrollInteractable(bool on) {
    if (mapVisualBuilder)
        mapVisualBuilder->SetInteractable(on);
}

void MapView::SetActiveArrow(bool on) {
    if (arrow)
        arrow->gameObject().SetActive(on);
}

void MapView::ShowInteractiveUI() {
    auto g = SettingGraphic();
    if (!g)
        return;
    // Reset first, so the fade starts from transparent whatever alpha was left; HideInteractiveUI
    // fades from the current one.
    SetGraphicAlpha(g.get(), 0.f);
    DOFade(*g, 1.f, 0.2f).SetEase(Ease::OutExpo);
}

void MapView::HideInteractiveUI() {
    auto g = SettingGraphic();
    if (g)
        DOFade(*g, 0.f, 0.3f).SetEase(Ease::OutExpo);
}

Ref<LevelView> MapView::GetLevelView(std::int32_t worldOrder, std::int32_t levelOrder,
                                     std::int32_t worldNumber) const {
    if (!mapVisualBuilder)
        return {};
    // The list runs from the last world to the first. With 10 worlds, order 9 is at index 0 and
    // order 0 at index 9.
    auto cell = mapVisualBuilder->GetCellView(worldNumber - worldOrder - 1);
    return cell ? cell->GetLevelView(levelOrder) : Ref<LevelView>();
}

bool MapView::HasWorldCellView(std::int32_t worldOrder, std::int32_t worldNumber) const {
    return mapVisualBuilder &&
           static_cast<bool>(mapVisualBuilder->GetCellView(worldNumber - worldOrder - 1));
}

void MapView::SetArrowToLevel(const Ref<LevelView>& levelView) {
    if (!arrow || !levelView)
        return;
    // As a child of the button the arrow moves along with its cell; the next call then puts it on
    // the button's place.
    arrow->SetParent(&levelView->transform(), false);
    SetPlacePosition(*arrow, PlacePosition(levelView->transform()));
}

void MapView::SetArrowToLevel(std::int32_t worldOrder, std::int32_t levelOrder,
                              std::int32_t worldNumber) {
    // Stored before the lookup, so the orders are right even when the world has no cell now and
    // the arrow cannot be placed.
    arrowWorldOrder_ = worldOrder;
    arrowLevelOrder_ = levelOrder;
    SetArrowToLevel(GetLevelView(worldOrder, levelOrder, worldNumber));
}

void MapView::SetArrowOrderData(std::int32_t worldOrder, std::int32_t levelOrder) {
    arrowWorldOrder_ = worldOrder;
    arrowLevelOrder_ = levelOrder;
}

Task<> MapView::MoveArrow(std::int32_t startWorldOrder, std::int32_t startLevelOrder,
                          std::int32_t destWorldOrder, std::int32_t destLevelOrder,
                          std::int32_t worldNumber, float duration) {
    if (!arrow)
        co_return;
    // Read before the change of parent and written back after it, so the arrow does not jump when
    // it moves under arrowRoot.
    const Vec3 here = PlacePosition(*arrow);
    if (arrowRoot) {
        arrow->SetParent(arrowRoot.get(), false);
        SetPlacePosition(*arrow, here);
    }
    auto start = GetLevelView(startWorldOrder, startLevelOrder, worldNumber);
    auto dest = GetLevelView(destWorldOrder, destLevelOrder, worldNumber);
    // Without a start button the journey begins where the arrow stands.
    if (start) {
        const Vec3 p = PlacePosition(start->transform());
        SetPlacePosition(*arrow, {p.x, p.y, 0.f});
    }
    // Without a destination button there is no journey, yet the orders below are still updated.
    if (dest) {
        const Vec3 p = PlacePosition(dest->transform());
        co_await DOPlace(*arrow, {p.x, p.y, 0.f}, duration).AwaitCompletion();
    }
    // Changed only after the wait, so during the journey OnCellVisibility still follows the
    // previously stored world.
    arrowWorldOrder_ = destWorldOrder;
    arrowLevelOrder_ = destLevelOrder;
    // Both are tested again because either may have gone during the wait.
    if (dest && arrow)
        SetArrowToLevel(dest);
}

}  // namespace Game
