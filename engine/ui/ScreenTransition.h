#pragma once
// ScreenTransition: a full-screen wipe driven by its cut-off. At cut-off 0 nothing of the screen
// is covered; at 1 all of it is. In between, a viewport point is covered when the wipe's ramp at
// that point (0 at the bottom-left corner, 1 at the top-right, along the diagonal) is below the
// cut-off, so the cover sweeps in from the bottom-left. `transitioning` tells the renderer and
// input that a wipe is under way.
#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine {

class ScreenTransition : public Behaviour {
  public:
    float cutoff() const { return cutoff_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetCutoff(float value) { cutoff_ = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f); }
    bool transitioning() const { return transitioning_; }
    void SetTransitioning(bool on) { transitioning_ = on; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // The ramp at a viewport point (x, y in 0..1).
    static float Ramp(Vec2 viewport) {
        return std::clamp((viewport.x + viewport.y) * 0.5f, 0.f, 1.f);
    }
    bool Covers(Vec2 viewport) const {
        return cutoff_ >= 1.f || (cutoff_ > 0.f && Ramp(viewport) < cutoff_);
    }

  private:
    float cutoff_ = 0.f;
    bool transitioning_ = false;
    Color color_ = Color{0.f, 0.f, 0.f, 1.f};

    TB_REFLECT(ScreenTransition, "engine", Behaviour) {
        type.Field("cutoff", &ScreenTransition::cutoff_)
            .Field("transitioning", &ScreenTransition::transitioning_)
            .Field("color", &ScreenTransition::color_);
    }
};

}  // namespace engine
