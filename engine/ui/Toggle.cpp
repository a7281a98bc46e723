/*
 * Turns a click into a flip of the stored flag and tells listeners about real changes only.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on)
        return;
    // Stored before the event, so a listener that reads isOn() sees the new value.
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Press() {
    if (isActiveAndEnabled() && interactable)
        SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (gameObjectOrNull() == nullptr || !CanvasGroup::InteractableAt(gameObject())) return;
    Press();
}

}  // namespace engine
