/*
 * Shows a long vertical list with few cell views by working from numbers first: Layout asks the
 * delegate for the cell sizes and stores where each cell starts, VisibleRange turns the scroll
 * position into a span of indices, and RefreshVisible makes the live views match that span.
 * Movement comes in through the scroll rect's onValueChanged, so drags and tweens end in the same
 * refresh. A view sits in active_ while it shows a cell, and Recycle puts it in recycled_, from
 * where GetCellView hands it out again. Stored sizes and starts change only in ReloadData, so new
 * data or paddings need that call.
 */
#include "engine/ui/RecyclingScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void RecyclingScrollList::Awake() {
    EnsureScrollRect();
}

void RecyclingScrollList::OnDestroy() {
    jumpTween_.Kill();
    // The handler behind this token captures a bare this, so it must be gone before the list is.
    scrollToken_.Reset();
    subscribed_ = false;
}

void RecyclingScrollList::EnsureScrollRect() {
    if (!scrollRect)
        scrollRect = gameObject().GetComponent<ScrollRect>();
    // Awake, SetDelegate, ReloadData and SetInteractable all come through here; the flag keeps
    // them from adding the handler more than once.
    if (scrollRect && !subscribed_) {
        scrollToken_ = scrollRect->onValueChanged.Add([this](Vec2) { RefreshVisible(false); });
        subscribed_ = true;
    }
}

// Lays nothing out: the new delegate's cells are counted and measured at the next ReloadData.
void RecyclingScrollList::SetDelegate(IRecyclingListDelegate* d) {
    delegate_ = d;
    EnsureScrollRect();
}

float RecyclingScrollList::CellStart(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells())
        return 0.f;
    return starts_[static_cast<std::size_t>(dataIndex)];
}

float RecyclingScrollList::CellSize(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells())
        return 0.f;
    return sizes_[static_cast<std::size_t>(dataIndex)];
}

float RecyclingScrollList::ViewportSize() const {
    return scrollRect ? scrollRect->ViewBounds().height : 0.f;
}

float RecyclingScrollList::ScrollSize() const {
    return std::max(0.f, contentSize_ - ViewportSize());
}

float RecyclingScrollList::ScrollPosition() const {
    return scrollRect ? scrollRect->contentPosition().y : 0.f;
}

std::pair<int, int> RecyclingScrollList::VisibleRange() const {
    const int n = NumberOfCells();
    if (n == 0)
        return {-1, -1};
    const float top = ScrollPosition();
    const float bottom = top + ViewportSize();
    // The first cell whose end lies below the viewport's top.
    int first = -1;
    {
        // Finds the last cell starting at or above the top, then steps over cells that end there
        // or earlier, as when the top lies in a gap. With starts 10, 115, 220, size 100 and top
        // 112, the search gives cell 0, which ends at 110, so first becomes 1. The search needs
        // starts_ in ascending order, which a spacing below zero can break.
        auto it = std::upper_bound(starts_.begin(), starts_.end(), top);
        int i = static_cast<int>(it - starts_.begin()) - 1;
        i = std::max(i, 0);
        while (i < n && CellStart(i) + CellSize(i) <= top)
            ++i;
        first = i;
    }
    // Nothing shows when the top is past the last cell, or when the viewport holds only padding or
    // a gap.
    if (first >= n || CellStart(first) >= bottom)
        return {-1, -1};
    int last = first;
    while (last + 1 < n && CellStart(last + 1) < bottom)
        ++last;
    return {first, last};
}

// Example: paddingTop 10, three cells of 100, spacing 5 and paddingBottom 20 give starts 10, 115
// and 220 and a content size of 340. With no delegate or no cells, only the paddings remain.
void RecyclingScrollList::Layout() {
    starts_.clear();
    sizes_.clear();
    const int n = delegate_ != nullptr ? std::max(0, delegate_->GetNumberOfCells(*this)) : 0;
    float at = paddingTop;
    for (int i = 0; i < n; ++i) {
        float size = delegate_->GetCellViewSize(*this, i);
        // Written as a negated comparison so that NaN fails it too; one bad size would otherwise
        // spoil the start of every later cell.
        if (!(size >= 0.f) || !std::isfinite(size))
            size = 0.f;
        starts_.push_back(at);
        sizes_.push_back(size);
        at += size + (i + 1 < n ? spacing : 0.f);
    }
    contentSize_ = at + paddingBottom;
    if (scrollRect && scrollRect->content) {
        RectTransform& c = *scrollRect->content;
        // Anchors and pivot on the top edge make the content grow downwards and let its anchored y
        // serve directly as the scroll position.
        c.SetAnchorMin({0.f, 1.f});
        c.SetAnchorMax({1.f, 1.f});
        c.SetPivot({0.5f, 1.f});
        c.SetSizeDelta({0.f, contentSize_});
    }
}

void RecyclingScrollList::ReloadData(float scrollPositionFactor) {
    EnsureScrollRect();
    jumpTween_.Kill();
    // Walks a copy, because Recycle raises an event whose handlers may call back into the list and
    // change active_.
    for (auto& view : std::vector<Ref<RecyclingCellView>>(active_))
        Recycle(view);
    active_.clear();
    Layout();
    if (!scrollRect || !scrollRect->content) {
        Log::Error("RecyclingScrollList: no scroll rect with a content");
        return;
    }
    // clamp would let NaN through, so it is replaced first.
    if (!std::isfinite(scrollPositionFactor))
        scrollPositionFactor = 0.f;
    scrollPositionFactor = std::clamp(scrollPositionFactor, 0.f, 1.f);
    scrollRect->StopMovement();
    const Vec2 pos = scrollRect->contentPosition();
    scrollRect->SetContentPosition({pos.x, ScrollSize() * scrollPositionFactor});
    // Forced, because the range may equal the last one although active_ was just emptied, and a
    // content position that did not change raises no event.
    RefreshVisible(true);
}

void RecyclingScrollList::RefreshActiveCellViews() {
    for (const auto& view : std::vector<Ref<RecyclingCellView>>(active_)) {
        if (view)
            view->RefreshCellView();
    }
}

void RecyclingScrollList::Place(RecyclingCellView& view, int dataIndex) const {
    auto* rect = dynamic_cast<RectTransform*>(&view.transform());
    if (rect == nullptr)
        return;
    rect->SetAnchorMin({0.f, 1.f});
    rect->SetAnchorMax({1.f, 1.f});
    rect->SetPivot({0.5f, 1.f});
    // Negated because y points up while starts are counted downwards: a cell starting at 115 is
    // placed at y -115.
    rect->SetAnchoredPosition({0.f, -CellStart(dataIndex)});
    rect->SetSizeDelta({0.f, CellSize(dataIndex)});
}

// Leaves active_ alone; the callers take the view out of it. The view is tested again after each
// outside call, since a handler may destroy it.
void RecyclingScrollList::Recycle(const Ref<RecyclingCellView>& view) {
    if (!view)
        return;
    view->active = false;
    onCellViewVisibilityChanged(view);
    if (view)
        view->gameObject().SetActive(false);
    if (view)
        recycled_.push_back(view);
}

void RecyclingScrollList::RefreshVisible(bool force) {
    // Delegates and handlers run below can move the scroll rect and so land here again; the nested
    // call returns, and the outer pass keeps the range it started with.
    if (refreshing_)
        return;
    refreshing_ = true;
    const auto [first, last] = VisibleRange();
    // Cells are children of the content and travel with it, so scrolling within the same range
    // needs no work.
    if (!force && first == lastFirst_ && last == lastLast_) {
        refreshing_ = false;
        return;
    }
    lastFirst_ = first;
    lastLast_ = last;
    // Put aside what left the viewport (and views destroyed meanwhile).
    std::vector<Ref<RecyclingCellView>> keep;
    std::vector<Ref<RecyclingCellView>> leaving;
    for (const auto& view : active_) {
        if (!view)
            continue;
        if (first < 0 || view->dataIndex < first || view->dataIndex > last)
            leaving.push_back(view);
        else
            keep.push_back(view);
    }
    // Departing views are put aside before the delegate is asked for new ones, so they can be
    // reused in this same pass: going from cells 0..2 to 1..3, the view of cell 0 is free to show
    // cell 3.
    active_ = keep;
    for (const auto& view : leaving)
        Recycle(view);
    if (first >= 0 && delegate_ != nullptr) {
        for (int i = first; i <= last; ++i) {
            if (GetCellViewAtDataIndex(i))
                continue;
            Ref<RecyclingCellView> view = delegate_->GetCellView(*this, i, i);
            // A cell without a view stays blank until a later pass, after a range change or a
            // reload, asks for it again.
            if (!view)
                continue;
            // A view handed back twice (or still active) is taken out of the put-aside list.
            recycled_.erase(std::remove(recycled_.begin(), recycled_.end(), view),
                            recycled_.end());
            // Indices and placement are set before activation, so code that runs on activation
            // finds them ready. During the delegate's call above, a reused view still carried its
            // former indices.
            view->dataIndex = i;
            view->cellIndex = i;
            Place(*view, i);
            view->gameObject().SetActive(true);
            view->active = true;
            active_.push_back(view);
            onCellViewVisibilityChanged(view);
        }
    }
    refreshing_ = false;
}

Ref<RecyclingCellView> RecyclingScrollList::GetCellView(
    const Ref<RecyclingCellView>& cellTemplate) {
    if (!cellTemplate) {
        Log::Error("RecyclingScrollList: no cell template");
        return {};
    }
    // The identifier is also written into each new copy below, so a copy matches its template
    // later whatever its own object is called.
    const std::string id = cellTemplate->cellIdentifier.empty()
                               ? cellTemplate->gameObject().name()
                               : cellTemplate->cellIdentifier;
    for (auto it = recycled_.begin(); it != recycled_.end(); ++it) {
        if (*it && (*it)->cellIdentifier == id) {
            Ref<RecyclingCellView> view = *it;
            recycled_.erase(it);
            return view;
        }
    }
    // Destroyed views are swept out only when no match was found, just before a new copy is made.
    recycled_.erase(std::remove_if(recycled_.begin(), recycled_.end(),
                                   [](const Ref<RecyclingCellView>& v) { return !v; }),
                    recycled_.end());
    if (!scrollRect || !scrollRect->content) {
        Log::Error("RecyclingScrollList: no scroll rect with a content");
        return {};
    }
    Ref<GameObject> copy = Instantiate(cellTemplate->gameObject(), scrollRect->content.get(), false);
    if (!copy)
        return {};
    Ref<RecyclingCellView> view = copy->GetComponent<RecyclingCellView>();
    if (view)
        view->cellIdentifier = id;
    return view;
}

Ref<RecyclingCellView> RecyclingScrollList::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& view : active_) {
        // The flag matters during ReloadData, when views already recycled are still in active_
        // while handlers run.
        if (view && view->active && view->dataIndex == dataIndex)
            return view;
    }
    return {};
}

std::vector<Ref<RecyclingCellView>> RecyclingScrollList::ActiveCellViews() const {
    std::vector<Ref<RecyclingCellView>> out;
    for (const auto& view : active_) {
        if (view && view->active)
            out.push_back(view);
    }
    return out;
}

// Leaves a running jump alone, because the jump's tween moves the list through this method.
void RecyclingScrollList::SetScrollPosition(float position) {
    if (!scrollRect)
        return;
    if (!std::isfinite(position))
        position = 0.f;
    position = std::clamp(position, 0.f, ScrollSize());
    scrollRect->StopMovement();
    const Vec2 pos = scrollRect->contentPosition();
    scrollRect->SetContentPosition({pos.x, position});
    // Needed even when the position stayed the same and raised no event, for instance after the
    // viewport changed height.
    RefreshVisible(false);
}

// Not clamped here, and an index outside the list gives just the offset. With starts 10, 115, 220,
// cell 2 and offset -20 give 200; with content 340 and viewport 200, JumpToDataIndex then clamps
// that to 140.
float RecyclingScrollList::GetScrollPositionForDataIndex(int dataIndex, float offset) const {
    return CellStart(dataIndex) + offset;
}

bool RecyclingScrollList::JumpToDataIndex(int dataIndex, float offset, float duration,
                                          std::function<void()> onComplete) {
    if (dataIndex < 0 || dataIndex >= NumberOfCells())
        return false;
    jumpTween_.Kill();
    const float target = std::clamp(GetScrollPositionForDataIndex(dataIndex, offset), 0.f,
                                    ScrollSize());
    // Zero, negative and NaN durations all take the immediate path.
    if (!(duration > 0.f)) {
        SetScrollPosition(target);
        if (onComplete)
            onComplete();
        return true;
    }
    Ref<RecyclingScrollList> self(this);
    jumpTween_ = Tweens::To([self] { return self->ScrollPosition(); },
                            [self](float p) { self->SetScrollPosition(p); }, target, duration)
                     .SetEase(Ease::Linear)
                     .SetTarget(this);
    if (onComplete)
        jumpTween_.OnComplete(std::move(onComplete));
    return true;
}

// Disabling the scroll rect makes it ignore drags, but SetScrollPosition and jumps still move the
// content, since they do not test for it.
void RecyclingScrollList::SetInteractable(bool on) {
    EnsureScrollRect();
    if (scrollRect)
        scrollRect->SetEnabled(on);
}

}  // namespace engine
