#pragma once
// Pointer input for the UI: raycasts over the canvases and event delivery (see
// engine/ui/PointerHandlers.h for who receives what). Tests call these directly; the window
// host calls them from the input phase (frame step 3). Events are delivered within the call.
//
// Raycast: every active, enabled graphic with raycastTarget whose rectangle holds the point,
// whose canvas and every canvas above it are enabled, whose nearest canvas has an enabled
// GraphicRaycaster on its object, and whose canvas groups all block raycasts. The topmost is
// the one on the canvas with the highest sorting order (a nested canvas sorts with its root
// unless it overrides the sorting); on a tie, the one later in the hierarchy (depth-first,
// scenes in load order), which is drawn over the earlier ones.
//
// Pointer state belongs to the running engine: a fresh engine starts with no pointer down.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerEvents {
  public:
    // The topmost graphic at a screen point, or none.
    static Ref<Graphic> Raycast(Vec2 screen);
    // Every graphic hit, topmost first.
    static std::vector<Ref<Graphic>> RaycastAll(Vec2 screen);

    // A pointer (a finger) going down, moving and going up. A second Down for a pointer that is
    // still down releases it first at its last position.
    static void Down(Vec2 screen, int pointerId = 0);
    static void Move(Vec2 screen, int pointerId = 0);
    static void Up(Vec2 screen, int pointerId = 0);
    // Down and Up at the same point.
    static void Tap(Vec2 screen, int pointerId = 0);

    static bool IsDown(int pointerId = 0);
    // Whether the pointer is dragging something.
    static bool IsDragging(int pointerId = 0);
    // How far (pixels) a pressed pointer moves before a drag begins; 10 by default.
    static constexpr float dragThreshold = 10.f;
    // The object the pointer is over, or none.
    static Ref<GameObject> Hovered(int pointerId = 0);
};

}  // namespace engine
