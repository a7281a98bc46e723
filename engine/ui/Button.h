#pragma once
// Button: a widget that raises onClick when it is pressed. State only; drawing and pointer
// routing are the UI system's. Press is what the pointer system (or a test) calls for a click.
#include "engine/core/Component.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
  public:
    using ButtonClickedEvent = BoundEvent<>;

    ButtonClickedEvent onClick;
    bool interactable = true;

    // A click: raises onClick when the button is active, enabled and interactable.
    void Press();
    // A pointer click on the widget presses it.
    void OnPointerClick(const PointerEventData& eventData) override;

    TB_REFLECT(Button, "engine", Behaviour) {
        type.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
    }
};

}  // namespace engine
