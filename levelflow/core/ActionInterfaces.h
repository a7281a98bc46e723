#pragma once
// The small interfaces that some level-flow actions carry.
#include <vector>

#include "engine/core/Math.h"

namespace VisualFlow {

// An action that something outside can tell to complete. Nothing resets the flag: once set it
// stays set until SetCompleteTrigger(false).
class IMultiFrameAction {
  public:
    virtual ~IMultiFrameAction() = default;
    virtual bool CompleteTrigger() const = 0;
    virtual void SetCompleteTrigger(bool complete) = 0;
};

// A mechanic that offers a path hint: world points along which the hint's graphic moves, filled
// in the mechanic's initialising step.
class IPathHint {
  public:
    virtual ~IPathHint() = default;
    virtual const std::vector<engine::Vec3>& Path() const = 0;
};

// Marker of the interaction mechanics.
class IMechanic {
  public:
    virtual ~IMechanic() = default;
};

// Marker of the flow-control actions.
class IControlFlow {
  public:
    virtual ~IControlFlow() = default;
};

}  // namespace VisualFlow
