#pragma once
// Device sensors. The acceleration is the device's reading in units of g, (0, 0, -1) for a device
// lying face up at rest. There is no sensor on the desktop: tests and the window host set it.
// It starts from rest with each engine.
#include "engine/core/Math.h"

namespace engine {

// Keys a host reports: Escape is the device's back key.
enum class KeyCode { Escape };

class Input {
  public:
    static Vec3 acceleration();
    static void SetAcceleration(Vec3 value);
    static constexpr Vec3 kRestingAcceleration{0.f, 0.f, -1.f};

    // True during the frame after the host reported the key (the next Step).
    static bool GetKeyDown(KeyCode key);
    // For hosts and tests: the key was pressed before the coming frame.
    static void PressKey(KeyCode key);
};

}  // namespace engine
