/*
 * Puts a transform under a UI parent with its scale and position reset, and gives a transform as a
 * rectangle when it is one.
 */
#include "framework/util/TransformExtensions.h"

namespace Rook {

void TransformExtensions::SetParentUI(engine::Transform& transform, engine::RectTransform& parent) {
    SetParentUI(transform, static_cast<engine::Transform&>(parent));
}

void TransformExtensions::SetParentUI(engine::Transform& transform, engine::Transform& parent) {
    // Must come before the resets, since keeping the world placement rewrites the local scale and
    // position.
    transform.SetParent(&parent, true);
    transform.SetLocalScale({1.f, 1.f, 1.f});
    transform.SetLocalPosition({0.f, 0.f, 0.f});
}

engine::Ref<engine::RectTransform> TransformExtensions::rectTransform(
    engine::Transform& transform) {
    return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform));
}

}  // namespace Rook
