#pragma once
// RecyclingScrollList: a vertical list of many cells over a ScrollRect in which only the cells
// in view have cell views; views that leave the viewport are put aside and reused for the data
// indices that come into it.
//
// - A delegate gives the number of cells, each cell's size and, for a data index, the cell view
//   to show (usually GetCellView(template): a put-aside view made from that template, else a
//   new copy under the content).
// - Layout (the geometric model, in content units from the content's top edge): cell i spans
//   [CellStart(i), CellStart(i) + size(i)), after `paddingTop` and with `spacing` between
//   cells; the content is top-anchored and as tall as every cell together. The scroll position
//   is the distance from the content's top to the viewport's top, 0 showing the first cell,
//   ScrollSize() showing the last. A cell is visible when its span overlaps
//   [position, position + viewport height); the list works this out from the numbers alone, so
//   tests can ask without drawing.
// - Each cell view that becomes visible gets its data index and cell index, its `active` flag
//   set and its object activated; one that leaves is flagged inactive, deactivated and put
//   aside; both raise onCellViewVisibilityChanged.
// - ReloadData lays the cells out again and asks the delegate for every visible cell anew;
//   JumpToDataIndex moves the list so that a cell's leading (top) edge, plus an offset, sits at
//   the viewport's top, at once or with a linear tween, clamped to the scrollable range.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class RecyclingScrollList;

// The base of a list's cell views.
class RecyclingCellView : public Behaviour {
  public:
    // Views made from one template share an identifier (the template's name unless set).
    std::string cellIdentifier;
    // Whether the view shows a cell now (false while put aside).
    bool active = false;
    int dataIndex = -1;
    int cellIndex = -1;

    // Called by RefreshActiveCellViews; a view redraws itself from its data here.
    virtual void RefreshCellView() {}

    TB_REFLECT(RecyclingCellView, "engine", Behaviour) {
        type.Field("cellIdentifier", &RecyclingCellView::cellIdentifier);
    }
};

class IRecyclingListDelegate {
  public:
    virtual ~IRecyclingListDelegate() = default;
    virtual int GetNumberOfCells(RecyclingScrollList& list) = 0;
    virtual float GetCellViewSize(RecyclingScrollList& list, int dataIndex) = 0;
    virtual Ref<RecyclingCellView> GetCellView(RecyclingScrollList& list, int dataIndex,
                                               int cellIndex) = 0;
};

class RecyclingScrollList : public Behaviour {
  public:
    // The scroll rect it scrolls (the one on its own object when none is set).
    Ref<ScrollRect> scrollRect;
    float spacing = 0.f;
    float paddingTop = 0.f;
    float paddingBottom = 0.f;

    Event<Ref<RecyclingCellView>> onCellViewVisibilityChanged;

    // The delegate is not owned; it must outlive the list or be cleared (SetDelegate(nullptr)).
    void SetDelegate(IRecyclingListDelegate* d);
    IRecyclingListDelegate* Delegate() const { return delegate_; }

    // Lays the list out again and shows the cells at `scrollPositionFactor` (0 the start, 1 the
    // end) of the scrollable range.
    void ReloadData(float scrollPositionFactor = 0.f);
    // Asks every visible cell view to redraw (RefreshCellView).
    void RefreshActiveCellViews();

    // A put-aside view of this template's identifier, else a new copy of it under the content.
    Ref<RecyclingCellView> GetCellView(const Ref<RecyclingCellView>& cellTemplate);
    // The visible cell view of a data index, or none.
    Ref<RecyclingCellView> GetCellViewAtDataIndex(int dataIndex) const;
    std::vector<Ref<RecyclingCellView>> ActiveCellViews() const;
    // How many views are put aside.
    std::size_t RecycledCount() const { return recycled_.size(); }

    // The geometric model.
    int NumberOfCells() const { return static_cast<int>(starts_.size()); }
    float CellStart(int dataIndex) const;
    float CellSize(int dataIndex) const;
    float ContentSize() const { return contentSize_; }
    float ViewportSize() const;
    float ScrollSize() const;
    // First and last visible data index (-1, -1 when none).
    std::pair<int, int> VisibleRange() const;

    float ScrollPosition() const;
    // Moves the list (clamped to [0, ScrollSize()]) and updates the visible cells.
    void SetScrollPosition(float position);
    // The scroll position that puts a cell's leading edge plus `offset` at the viewport's top.
    float GetScrollPositionForDataIndex(int dataIndex, float offset = 0.f) const;

    // With a duration above 0, a linear scroll tween and onComplete at its end; otherwise at
    // once, onComplete within the call. An index outside the list does nothing and returns
    // false.
    bool JumpToDataIndex(int dataIndex, float offset = 0.f, float duration = 0.f,
                         std::function<void()> onComplete = {});

    // Whether the scroll rect takes drags.
    void SetInteractable(bool on);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Layout();
    void RefreshVisible(bool force);
    void Recycle(const Ref<RecyclingCellView>& view);
    void Place(RecyclingCellView& view, int dataIndex) const;
    void EnsureScrollRect();

    IRecyclingListDelegate* delegate_ = nullptr;
    std::vector<float> starts_;
    std::vector<float> sizes_;
    float contentSize_ = 0.f;
    std::vector<Ref<RecyclingCellView>> active_;
    std::vector<Ref<RecyclingCellView>> recycled_;
    Subscription scrollToken_;
    bool subscribed_ = false;
    bool refreshing_ = false;
    int lastFirst_ = -1, lastLast_ = -1;
    Tween jumpTween_;

    TB_REFLECT(RecyclingScrollList, "engine", Behaviour) {
        type.Field("scrollRect", &RecyclingScrollList::scrollRect)
            .Field("spacing", &RecyclingScrollList::spacing)
            .Field("paddingTop", &RecyclingScrollList::paddingTop)
            .Field("paddingBottom", &RecyclingScrollList::paddingBottom);
    }
};

}  // namespace engine
