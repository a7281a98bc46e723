/*
 * Connects the click and toggle events of components on the same object to a vibration service
 * that is fetched once and shared by both handlers.
 */
#include "framework/vibration/EventVibration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/services/ServiceLocator.h"

namespace VibrationService {

void EventVibration::Start() {
    service_ = Rook::Services::ServiceLocator::GetService<IVibrationService>();
    // Returning before any listener is added lets both handlers use service_ without a null check.
    if (!service_) {
        engine::Log::Error("EventVibration: no IVibrationService registered");
        return;
    }
    if (auto button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &EventVibration::OnClick);
    if (auto toggle = GetComponent<engine::Toggle>())
        toggle->onValueChanged.AddListener(this, &EventVibration::OnValueChanged);
}

void EventVibration::OnClick() {
    service_->Play(timeMs);
}

void EventVibration::OnValueChanged(bool isOn) {
    if (isOn)
        service_->Play(timeMs);
}

}  // namespace VibrationService
