#include "framework/ui/HoldEventTrigger.h"

#include "engine/core/Time.h"

namespace Rook::UI {

void HoldEventTrigger::OnPointerDown(const engine::PointerEventData&) {
    isPointerDown = true;
    _hold = false;
    _timer = 0.f;
    _onDown.Invoke();
}

void HoldEventTrigger::OnPointerUp(const engine::PointerEventData&) {
    Release();
}

void HoldEventTrigger::OnPointerExit(const engine::PointerEventData&) {
    Release();
}

void HoldEventTrigger::Release() {
    isPointerDown = false;
    _hold = false;
    _timer = 0.f;
    _onUnhold.Invoke();
}

void HoldEventTrigger::Update() {
    if (!isPointerDown)
        return;
    if (_hold) {
        _onHold.Invoke();
        return;
    }
    _timer += engine::Time::deltaTime();
    if (_timer >= MinDuration) {
        _hold = true;
        _onHold.Invoke();
    }
}

}  // namespace Rook::UI
