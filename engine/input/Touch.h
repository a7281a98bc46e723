#pragma once
// The touch library: fingers on the screen and their events, raised in frame step 3 (input).
//
// Each frame the library takes at most one injected sample per finger index (the host feeds it
// from the device or the mouse; tests call Inject) and then raises, over the fingers in the order
// they went down:
//   1. fingerDown for each finger that went down, then selects the Selectable under it;
//   2. fingerUpdate once for each finger touching the screen (the down frame included, the
//      lifting frame not);
//   3. for each finger lifted: fingerTap or fingerSwipe when it counts as one, then
//      fingerUp, then deselects what it selected when that Selectable deselects on up;
//   4. with feedsPointerEvents, each finger as the UI pointer of its index (PointerEvents).
// A finger's record stays in fingers() through the frame it is lifted and is gone the next.
// Listeners that throw are logged; the frame goes on.
//
// A lift counts as a tap when the finger's age is at most tapThreshold seconds and it ended less
// than swipeThreshold pixels from where it went down, and as a swipe when its age is at most
// tapThreshold and it ended at least swipeThreshold pixels away. Longer touches are neither.
// Settings and listeners belong to the running engine: each new engine starts afresh.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/input/Finger.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

struct TouchSettings {
    float tapThreshold = 0.3f;    // seconds (real time)
    float swipeThreshold = 50.f;  // screen pixels
    // Layers of the colliders that a finger going down selects through.
    std::int32_t selectLayerMask = Physics2D::DefaultRaycastLayers;
    // After the touch events, each finger also reaches the UI as the pointer of its index:
    // down, moves, up (so a touch on a button clicks it).
    bool feedsPointerEvents = true;
};

class Touch {
  public:
    static TouchSettings& settings();

    static Event<const Finger&>& fingerDown();
    static Event<const Finger&>& fingerUpdate();
    static Event<const Finger&>& fingerUp();
    static Event<const Finger&>& fingerTap();
    static Event<const Finger&>& fingerSwipe();

    // The fingers touching the screen, and those lifted this frame, in the order they went down.
    static const std::vector<Finger>& fingers();
    // The finger of this index on the screen (or lifted this frame); nullptr when none.
    static const Finger* GetFinger(int index);
    // The finger of this serial while it is on the screen (or lifted this frame).
    static const Finger* FindFinger(std::uint64_t serial);

    // Queues a sample for the coming frames: finger `index` touching at `screenPosition`
    // (`down`), or lifted there. Samples of one finger are taken one per frame, in order; a
    // finger keeps its position in frames without a sample. A lift of a finger that is not down
    // does nothing.
    static void Inject(int index, Vec2 screenPosition, bool down);

    // Called with each sample as the library takes it in frame step 3, before the frame's events
    // (what a session recording keeps); one observer per engine, an empty function removes it.
    using SampleObserver = std::function<void(int index, Vec2 screenPosition, bool down)>;
    static void SetSampleObserver(SampleObserver observer);
};

}  // namespace engine
