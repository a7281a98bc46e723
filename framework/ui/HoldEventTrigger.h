#pragma once
// HoldEventTrigger: press-and-hold on a UI object. A press raises OnDown; once the pointer has
// been down for MinDuration seconds of scaled time, OnHold is raised that frame and every frame
// after until the pointer goes up or leaves, which raises OnUnhold (also when no pointer was
// down).
#include "engine/core/Component.h"
#include "engine/reflect/BoundEvent.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/PointerHandlers.h"

namespace Rook::UI {

class HoldEventTrigger : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
  public:
    static constexpr float MinDuration = 0.2f;

    engine::BoundEvent<>& OnDown() { return _onDown; }
    engine::BoundEvent<>& OnHold() { return _onHold; }
    engine::BoundEvent<>& OnUnhold() { return _onUnhold; }
    bool IsHolding() const { return _hold; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void Update() override;

  private:
    void Release();

    engine::BoundEvent<> _onDown;
    engine::BoundEvent<> _onHold;
    engine::BoundEvent<> _onUnhold;
    bool isPointerDown = false;
    bool _hold = false;
    float _timer = 0.f;

    TB_REFLECT(HoldEventTrigger, "Rook.UI", engine::Behaviour) {
        type.Field("_onDown", &HoldEventTrigger::_onDown)
            .Field("_onHold", &HoldEventTrigger::_onHold)
            .Field("_onUnhold", &HoldEventTrigger::_onUnhold);
    }
};

}  // namespace Rook::UI
