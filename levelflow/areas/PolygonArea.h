#pragma once
// PolygonArea: the region of a designer-set polygon collider.
#include "levelflow/areas/BaseArea.h"

namespace VisualFlow {

class PolygonArea : public BaseArea {
  public:
    engine::Ref<engine::PolygonCollider2D> polygonCollider;

    // The centre of the collider's bounds.
    engine::Vec3 Center() const override;
    engine::Ref<engine::Collider2D> Collider() const override;
    bool Intersect(const BaseArea& otherArea) const override;
    bool ContainsWorldSpace(engine::Vec2 position) const override;
    // The camera converts the screen point to world space; its x and y are tested.
    bool ContainsScreenPosition(engine::Vec2 screenPos,
                                const engine::Ref<engine::Camera>& renderCamera) const override;
    void Occupy(engine::Vec2 position) override;

    TB_REFLECT(PolygonArea, "VisualFlow", BaseArea) {
        type.Field("polygonCollider", &PolygonArea::polygonCollider);
    }
};

}  // namespace VisualFlow
