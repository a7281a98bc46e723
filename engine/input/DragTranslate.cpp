/*
 * Carries finger movement to the object through one accumulator, remaining_: each update adds the
 * finger's world delta, then moves the object by a share and subtracts that share. Setters and
 * update use the same sanitising helpers, since reflected fields can be filled without the
 * setters.
 */
#include "engine/input/DragTranslate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
float SaneInertia(float i) {
    return std::isfinite(i) ? std::clamp(i, 0.f, 1.f) : 0.f;
}
float SaneDamping(float d) {
    return std::isfinite(d) ? d : -1.f;
}
float SaneSensitivity(float s) {
    return std::isfinite(s) ? s : 1.f;
}
}  // namespace

void DragTranslate::SetInertia(float i) {
    inertia_ = SaneInertia(i);
}

void DragTranslate::SetDamping(float d) {
    damping_ = SaneDamping(d);
}

void DragTranslate::SetSensitivity(float s) {
    sensitivity_ = SaneSensitivity(s);
}

void DragTranslate::BaseUpdate() {
    Ref<Selectable> sel = selectable_ ? selectable_ : GetComponent<Selectable>();
    const Finger* finger = sel && sel->isSelected() ? sel->selectingFinger() : nullptr;
    Transform& t = transform();
    if (finger != nullptr) {
        Ref<Camera> cam = camera_ ? camera_ : Camera::main();
        if (cam) {
            const float depth = cam->WorldToScreenPoint(t.position()).z;
            remaining_ += finger->GetWorldDelta(depth, cam) * SaneSensitivity(sensitivity_);
        }
        dragging_ = true;
    } else if (dragging_) {
        // dragging_ lets this run once per release; repeated each frame, an inertia of 0.5 would
        // keep halving the glide.
        remaining_ = remaining_ * SaneInertia(inertia_);
        dragging_ = false;
    }
    const float damping = SaneDamping(damping_);
    // With damping 10 and a 0.1 s frame the share is 1 - e^-1, about 0.63; damping 0 gives 0, so
    // movement only piles up.
    const float share = damping < 0.f ? 1.f : 1.f - std::exp(-damping * Time::deltaTime());
    const Vec3 step = remaining_ * share;
    t.Translate(step);
    remaining_ -= step;
}

void DragTranslate::BaseOnDisable() {
    remaining_ = {};
    dragging_ = false;
}

}  // namespace engine
