/*
 * A pointer click must pass the canvas group test before reaching Press, which checks only the
 * button's own state.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Press() {
    if (isActiveAndEnabled() && interactable)
        onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (gameObjectOrNull() == nullptr || !CanvasGroup::InteractableAt(gameObject())) return;
    Press();
}

}  // namespace engine
