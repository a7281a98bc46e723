#pragma once
// Finger: one touch on the screen, from the frame it goes down to the frame it is lifted.
// Positions are screen pixels (origin bottom-left, y up, as engine::Camera uses them).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera;

class Finger {
  public:
    Finger() = default;
    // A finger that has just gone down at `screenPosition` (for tools and tests; the touch
    // library makes its own).
    Finger(int index, Vec2 screenPosition);

    // The touch's number as the screen reports it (the mouse is 0); reused by later touches.
    int index() const { return index_; }
    // Unique to this touch, never reused.
    std::uint64_t serial() const { return serial_; }
    // Real (unscaled) seconds since the frame it went down: 0 in that frame.
    float age() const { return age_; }
    bool down() const { return down_; }          // went down this frame
    bool touching() const { return touching_; }  // on the screen this frame (not when lifted)
    bool up() const { return up_; }              // lifted this frame
    // Set in the frame it is lifted: the touch counts as a tap, or as a swipe (never both).
    bool tap() const { return tap_; }
    bool swipe() const { return swipe_; }

    Vec2 screenPosition() const { return screen_; }
    Vec2 lastScreenPosition() const { return last_; }  // in the previous frame
    Vec2 startScreenPosition() const { return start_; }
    Vec2 screenDelta() const { return screen_ - last_; }
    // From where it went down to where it is (at the lift: the swipe).
    Vec2 swipeScreenDelta() const { return screen_ - start_; }

    // World points through `camera` (the main camera when none) at `distance` world units in
    // front of it. Without any camera: a logged error and (0, 0, 0).
    Vec3 GetWorldPosition(float distance, const Ref<Camera>& camera = {}) const;
    Vec3 GetLastWorldPosition(float distance, const Ref<Camera>& camera = {}) const;
    Vec3 GetStartWorldPosition(float distance, const Ref<Camera>& camera = {}) const;
    // World movement since the previous frame at that distance.
    Vec3 GetWorldDelta(float distance, const Ref<Camera>& camera = {}) const;
    // The camera's ray through the finger (a default ray, logged, without any camera).
    Ray GetRay(const Ref<Camera>& camera = {}) const;

  private:
    friend class Touch;
    friend struct TouchState;
    int index_ = 0;
    std::uint64_t serial_ = 0;
    float age_ = 0.f;
    bool down_ = false;
    bool touching_ = false;
    bool up_ = false;
    bool tap_ = false;
    bool swipe_ = false;
    Vec2 screen_{};
    Vec2 last_{};
    Vec2 start_{};
};

}  // namespace engine
