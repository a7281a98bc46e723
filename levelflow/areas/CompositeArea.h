#pragma once
// CompositeArea: a region made of child areas, in the order set in the level data. It must hold
// at least one area (its centre and collider need one); an empty composite's centre is (0, 0, 0)
// and it has no collider.
//
// - Center: the mean of every child's Center, active or not.
// - Collider: the first child's.
// - Intersect: true as soon as one child, in order, intersects the other area.
// - ContainsWorldSpace: true when an ACTIVE child contains the point.
// - ContainsScreenPosition: true only when EVERY child, active or not, contains the screen point
//   (true for no children).
// - Occupy: occupies, in order, every child that contains the world point.
#include <vector>

#include "levelflow/areas/BaseArea.h"

namespace VisualFlow {

class CompositeArea : public BaseArea {
  public:
    std::vector<engine::Ref<BaseArea>> areas;

    engine::Vec3 Center() const override;
    engine::Ref<engine::Collider2D> Collider() const override;
    bool Intersect(const BaseArea& otherArea) const override;
    bool ContainsWorldSpace(engine::Vec2 position) const override;
    bool ContainsScreenPosition(engine::Vec2 screenPos,
                                const engine::Ref<engine::Camera>& renderCamera) const override;
    void Occupy(engine::Vec2 position) override;

    TB_REFLECT(CompositeArea, "VisualFlow", BaseArea) {
        type.Field("areas", &CompositeArea::areas);
    }
};

}  // namespace VisualFlow
