#pragma once
// Toggle: an on/off widget. Changing its value raises onValueChanged with the new value; setting
// the value it already has raises nothing. State only; drawing and pointer routing are the UI
// system's. Press is what the pointer system (or a test) calls for a click: it flips the value
// when the toggle is active, enabled and interactable.
#include "engine/core/Component.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Toggle : public Behaviour, public IPointerClickHandler {
  public:
    using ToggleEvent = BoundEvent<bool>;

    ToggleEvent onValueChanged;
    bool interactable = true;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void Press();
    // A pointer click on the widget presses it.
    void OnPointerClick(const PointerEventData& eventData) override;

  private:
    bool isOn_ = true;

    TB_REFLECT(Toggle, "engine", Behaviour) {
        type.Field("isOn", &Toggle::isOn_)
            .Field("interactable", &Toggle::interactable)
            .Field("onValueChanged", &Toggle::onValueChanged);
    }
};

}  // namespace engine
