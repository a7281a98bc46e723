/*
 * Keeps a selection as a flag plus the finger's serial, and looks the finger up on each request,
 * so no pointer into the touch library's list is held.
 */
#include "engine/input/Selectable.h"

#include "engine/core/SlotList.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {
SlotList<Selectable>& WokenSelectables() {
    static SlotList<Selectable> list;
    return list;
}
}  // namespace

Selectable::~Selectable() {
    WokenSelectables().Leave(*this, wokenSlot_);
}

void Selectable::BaseAwake() {
    WokenSelectables().Join(*this, wokenSlot_);
}

void Selectable::BaseOnDestroy() {
    WokenSelectables().Leave(*this, wokenSlot_);
}

const std::vector<Selectable*>& Selectable::Woken() {
    return WokenSelectables().items();
}

const Finger* Selectable::selectingFinger() const {
    return selected_ ? Touch::FindFinger(serial_) : nullptr;
}

void Selectable::Select(const Finger& finger) {
    if (!isActiveAndEnabled())
        return;
    const bool was = selected_;
    selected_ = true;
    serial_ = finger.serial();
    if (!was)
        selected.Raise(finger);
}

void Selectable::Deselect() {
    if (!selected_)
        return;
    // State is cleared before the event, so a listener calling Deselect again returns at once and
    // one calling Select is not undone afterwards.
    selected_ = false;
    serial_ = 0;
    deselected.Raise();
}

}  // namespace engine
