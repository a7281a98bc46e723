#pragma once
// A list of items kept by the items themselves (the live components of one kind, so a query looks
// through them instead of walking every scene): each item holds its slot, -1 while it is out, and
// joins and leaves in constant time. The order is not kept; queries that answer in hierarchy order
// sort what they found (engine/core/HierarchyOrder.h).
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class SlotList {
  public:
    const std::vector<T*>& items() const { return items_; }

    void Join(T& item, int& slot) {
        if (slot >= 0)
            return;
        slot = static_cast<int>(items_.size());
        items_.push_back(&item);
        slots_.push_back(&slot);
    }

    void Leave(T& item, int& slot) {
        if (slot < 0)
            return;
        const auto at = static_cast<std::size_t>(slot);
        if (at < items_.size() && items_[at] == &item) {
            items_[at] = items_.back();
            slots_[at] = slots_.back();
            *slots_[at] = slot;
            items_.pop_back();
            slots_.pop_back();
        }
        slot = -1;
    }

  private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace engine
