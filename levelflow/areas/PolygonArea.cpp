/*
 * Passes area queries to one polygon collider, and answers with the zero vector, an empty
 * reference or false when none is set.
 */
#include "levelflow/areas/PolygonArea.h"

namespace VisualFlow {

engine::Vec3 PolygonArea::Center() const {
    return polygonCollider ? polygonCollider->bounds().center : engine::Vec3{};
}

engine::Ref<engine::Collider2D> PolygonArea::Collider() const {
    return polygonCollider;
}

bool PolygonArea::Intersect(const BaseArea& otherArea) const {
    // The other area may have no collider, so both are checked before the touching test.
    const auto other = otherArea.Collider();
    return polygonCollider && other && polygonCollider->IsTouching(*other);
}

bool PolygonArea::ContainsWorldSpace(engine::Vec2 position) const {
    return polygonCollider && polygonCollider->OverlapPoint(position);
}

bool PolygonArea::ContainsScreenPosition(engine::Vec2 screenPos,
                                         const engine::Ref<engine::Camera>& renderCamera) const {
    if (!renderCamera || !polygonCollider)
        return false;
    const auto world =
        renderCamera->ScreenToWorldPoint(engine::Vec3{screenPos.x, screenPos.y, 0.f});
    return polygonCollider->OverlapPoint(engine::Vec2{world.x, world.y});
}

void PolygonArea::Occupy(engine::Vec2) {
    // The position is ignored: occupying any point switches off the whole area's object.
    SetActive(false);
}

}  // namespace VisualFlow
