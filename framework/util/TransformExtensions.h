#pragma once
// UI parenting helpers.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Rook {

struct TransformExtensions {
    // Makes `parent` the transform's parent keeping its world placement, then resets its local
    // scale to (1, 1, 1) and its local position to the origin.
    static void SetParentUI(engine::Transform& transform, engine::RectTransform& parent);
    static void SetParentUI(engine::Transform& transform, engine::Transform& parent);
    // The transform as a UI rectangle, or none when it is not one.
    static engine::Ref<engine::RectTransform> rectTransform(engine::Transform& transform);
};

}  // namespace Rook
