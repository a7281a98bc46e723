#pragma once
// Transform helpers: children (despawn, destroy by name, find or make, world positions), UI
// parenting, turning in the 2-D plane towards a target.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Rook {

struct TransformExtension {
    // Despawns every direct child, from the last to the first, through the pool service filed
    // under IPoolService; without one the children are destroyed.
    static void DestroyChildren(engine::Transform& transform);
    // Destroys every descendant (never the transform itself), active or not, whose name equals
    // `name` (exact) or contains it, visiting them from the last in depth-first order to the
    // first.
    static void DestroyChildren(engine::Transform& transform, std::string_view name, bool exact);
    // The child found by name or path under the transform; when there is none and
    // `canCreateIfNull`, a new empty child of that name at local position zero; else none.
    static engine::Ref<engine::Transform> GetChildByName(engine::Transform& transform,
                                                         std::string_view name,
                                                         bool canCreateIfNull);

    // Makes `parent` the transform's parent keeping its world placement, then resets its local
    // scale to (1, 1, 1) and its local position to the origin.
    static void SetParentUI(engine::Transform& transform, engine::RectTransform& parent);
    static void SetParentUI(engine::Transform& transform, engine::Transform& parent);
    // The transform as a UI rectangle, or none when it is not one.
    static engine::Ref<engine::RectTransform> rectTransform(engine::Transform& transform);

    // Sets the local rotation to a turn about z by the angle (degrees) between the world right
    // axis and the direction to the target: positive when the target is higher, else negative.
    // A direction shorter than 1e-15 gives 0.
    static void LookAtAxisX2D(engine::Transform& trans, const engine::Transform& targetTrans);
    static void LookAtAxisX2D(engine::Transform& trans, engine::Vec3 targetPosition);
    // The same from the world up axis: positive when the target is further left, else negative.
    static void LookAtAxisY2D(engine::Transform& trans, const engine::Transform& targetTrans);
    static void LookAtAxisY2D(engine::Transform& trans, engine::Vec3 targetPosition);

    // The world bounds of the first active renderer among the transform and its descendants
    // (depth first), grown to enclose every other active one's. Without any, an error is
    // logged and the bounds are a point at the transform's position.
    static engine::Bounds CombineBounds(const engine::Transform& transform);

    // The world positions of the direct children, in child order.
    static std::vector<engine::Vec3> GetChildrenPositions(const engine::Transform& root);
};

}  // namespace Rook
