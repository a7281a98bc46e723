#pragma once
// EventVibration: makes a button or a toggle on the same object vibrate, without code. On its first
// frame it looks up IVibrationService once; a button then vibrates `timeMs` at each click, a toggle
// each time it turns on (turning off stays still). The service's switch applies. With no service
// registered the error "EventVibration: no IVibrationService registered" is logged and nothing is
// added.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "framework/vibration/IVibrationService.h"

namespace VibrationService {

class EventVibration : public engine::Behaviour {
  public:
    std::int64_t timeMs = 1000;

    void Start() override;

  private:
    void OnClick();
    void OnValueChanged(bool isOn);

    std::shared_ptr<IVibrationService> service_;

    TB_REFLECT(EventVibration, "VibrationService", engine::Behaviour) {
        type.Field("timeMs", &EventVibration::timeMs);
    }
};

}  // namespace VibrationService
