#pragma once
// Selectable: a component that a finger selects by going down on its object's collider.
//
// When a finger goes down, the touch library casts the main camera's ray through it against the
// 2-D colliders (TouchSettings::selectLayerMask); the nearest collider hit decides, and the first
// Selectable on its object or above it is selected by that finger, unless it is already selected
// or not active and enabled. A selectable stays selected after its finger lifts until Deselect()
// is called, it is disabled or destroyed, or (with deselectOnUp) its finger lifts; in the last
// case it is deselected after the fingerUp listeners have run.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"

namespace engine {

class Selectable : public Behaviour {
  public:
    Selectable() = default;
    ~Selectable() override;

    bool isSelected() const { return selected_; }
    // The finger that selected it, while that finger is on the screen or lifting this frame.
    const Finger* selectingFinger() const;
    std::uint64_t selectingSerial() const { return serial_; }

    bool deselectOnUp() const { return deselectOnUp_; }
    void SetDeselectOnUp(bool on) { deselectOnUp_ = on; }

    // Selects with this finger and raises selected. Nothing when not active and enabled; when
    // already selected only the finger changes, without a second event.
    void Select(const Finger& finger);
    // Deselects and raises deselected; nothing when not selected.
    void Deselect();

    Event<const Finger&> selected;
    Event<> deselected;

    void OnDisable() override { Deselect(); }

    // Every selectable that has woken and is not destroyed, in no particular order.
    static const std::vector<Selectable*>& Woken();

  protected:
    void BaseAwake() final;
    void BaseOnDestroy() final;

  private:
    int wokenSlot_ = -1;
    bool selected_ = false;
    bool deselectOnUp_ = false;
    std::uint64_t serial_ = 0;

    TB_REFLECT(Selectable, "engine", Behaviour) {
        type.Field("deselectOnUp", &Selectable::deselectOnUp_);
    }
};

}  // namespace engine
