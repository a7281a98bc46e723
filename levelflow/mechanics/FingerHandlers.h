#pragma once
// The handlers a mechanic adds while it runs: the touch library's global finger events (down,
// update, up) and, for the drag mechanics, a selectable's selection. Setting them replaces what
// was set before; Reset removes them all (at the end of an execution and in Dispose), and so does
// destroying the holder, so no handler outlives its mechanic.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/event/Subscription.h"
#include "engine/input/Finger.h"
#include "engine/input/Selectable.h"
#include "engine/input/Touch.h"

namespace VisualFlow {

class FingerHandlers {
  public:
    template <typename T>
    using FingerMember = std::type_identity_t<void (T::*)(const engine::Finger&)>;

    // Members of `self` on the global finger events; a null member is not subscribed.
    template <typename T>
    void OnFingers(T* self, FingerMember<T> down, FingerMember<T> update, FingerMember<T> up) {
        down_ = Add(engine::Touch::fingerDown(), self, down);
        update_ = Add(engine::Touch::fingerUpdate(), self, update);
        up_ = Add(engine::Touch::fingerUp(), self, up);
    }
    // The selectable's selection and its end.
    void OnSelection(engine::Selectable& selectable,
                     std::function<void(const engine::Finger&)> selected,
                     std::function<void()> deselected) {
        select_ = selectable.selected.Add(std::move(selected));
        deselect_ = selectable.deselected.Add(std::move(deselected));
    }
    void Reset() {
        select_.Reset();
        deselect_.Reset();
        down_.Reset();
        update_.Reset();
        up_.Reset();
    }

  private:
    template <typename T>
    static engine::Subscription Add(engine::Event<const engine::Finger&>& event, T* self,
                                    FingerMember<T> fn) {
        if (fn == nullptr)
            return {};
        return event.Add([self, fn](const engine::Finger& f) { (self->*fn)(f); });
    }

    engine::Subscription select_, deselect_, down_, update_, up_;
};

}  // namespace VisualFlow
