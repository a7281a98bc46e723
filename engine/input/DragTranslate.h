#pragma once
// DragTranslate: while enabled, moves its object with the finger that selected its Selectable.
//
// Each Update (frame step 6, after the input step) the selecting finger's world movement since
// the previous frame, taken at the object's depth in front of the camera and multiplied by
// `sensitivity`, is added to the movement still to make; the object then makes all of it
// (damping < 0) or the share 1 - e^(-damping * deltaTime) of it (damping >= 0, a smooth follow in
// scaled time). When the finger is gone or the selectable deselected, the movement still to make
// is multiplied once by `inertia` (0: stop at once, 1: glide the whole way). Disabling drops it.
// The movement runs by construction before the Update and OnDisable of any subclass, which
// need not call the base.
//
// In content the settings are the fields "sensitivity", "damping", "inertia" and "selectable";
// values set there are sanitised where they are used, as the setters do.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine {

class Camera;
class Selectable;

class DragTranslate : public Behaviour {
  public:
    DragTranslate() { RunBaseUpdate(); }

    // The camera that converts the finger (none: the main camera).
    Ref<Camera> camera() const { return camera_; }
    void SetCamera(Ref<Camera> camera) { camera_ = std::move(camera); }
    // The selectable followed (none: the one on this object).
    Ref<Selectable> selectable() const { return selectable_; }
    void SetSelectable(Ref<Selectable> s) { selectable_ = std::move(s); }

    float sensitivity() const { return sensitivity_; }
    // Non-finite values are taken as 1.
    void SetSensitivity(float s);
    float damping() const { return damping_; }
    // Non-finite values are taken as -1 (follow at once).
    void SetDamping(float d);
    float inertia() const { return inertia_; }
    // Clamped to 0..1.
    void SetInertia(float i);

  protected:
    void BaseUpdate() final;
    void BaseOnDisable() final;

  private:
    Ref<Camera> camera_;
    Ref<Selectable> selectable_;
    float sensitivity_ = 1.f;
    float damping_ = -1.f;
    float inertia_ = 0.f;
    Vec3 remaining_{};
    bool dragging_ = false;

    TB_REFLECT(DragTranslate, "engine", Behaviour) {
        type.Field("selectable", &DragTranslate::selectable_)
            .Field("sensitivity", &DragTranslate::sensitivity_)
            .Field("damping", &DragTranslate::damping_)
            .Field("inertia", &DragTranslate::inertia_);
    }
};

}  // namespace engine
