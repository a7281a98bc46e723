#include "engine/input/DragTranslate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

void DragTranslate::SetInertia(float i) {
    inertia_ = std::isfinite(i) ? std::clamp(i, 0.f, 1.f) : 0.f;
}

void DragTranslate::SetDamping(float d) {
    damping_ = std::isfinite(d) ? d : -1.f;
}

void DragTranslate::Update() {
    Ref<Selectable> sel = selectable_ ? selectable_ : GetComponent<Selectable>();
    const Finger* finger = sel && sel->isSelected() ? sel->selectingFinger() : nullptr;
    Transform& t = transform();
    if (finger != nullptr) {
        Ref<Camera> cam = camera_ ? camera_ : Camera::main();
        if (cam) {
            const float depth = cam->WorldToScreenPoint(t.position()).z;
            remaining_ += finger->GetWorldDelta(depth, cam) * sensitivity_;
        }
        dragging_ = true;
    } else if (dragging_) {
        remaining_ = remaining_ * inertia_;
        dragging_ = false;
    }
    const float share = damping_ < 0.f ? 1.f : 1.f - std::exp(-damping_ * Time::deltaTime());
    const Vec3 step = remaining_ * share;
    t.Translate(step);
    remaining_ -= step;
}

void DragTranslate::OnDisable() {
    remaining_ = {};
    dragging_ = false;
}

}  // namespace engine
