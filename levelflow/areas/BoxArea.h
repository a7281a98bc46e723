#pragma once
// BoxArea: the axis-aligned box centred on the world position of the area's transform, `size`
// wide and high and of zero depth; the transform's scale and rotation do not change it. The
// containment tests use that box; the collider serves only Intersect and Collider. Without a
// designer-set collider the area adds a trigger box collider of `size` to its object when it is
// created (a template copied, whatever the object's activity) or, added in code, when it wakes.
#include "levelflow/areas/BaseArea.h"

namespace VisualFlow {

class BoxArea : public BaseArea {
  public:
    engine::Vec2 size{1.f, 1.f};
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Ref<engine::Transform> trans;

    engine::Vec3 Center() const override;
    engine::Ref<engine::Collider2D> Collider() const override;
    bool Intersect(const BaseArea& otherArea) const override;
    bool ContainsWorldSpace(engine::Vec2 position) const override;
    bool ContainsScreenPosition(engine::Vec2 screenPos,
                                const engine::Ref<engine::Camera>& renderCamera) const override;
    void Occupy(engine::Vec2 position) override;

  protected:
    // Both build the area (once): at creation, or when first woken for an area added in code.
    void OnCreate() override;
    void Awake() override;

  private:
    void Build();
    engine::Bounds Box() const;

    TB_REFLECT(BoxArea, "VisualFlow", BaseArea) {
        type.Field("size", &BoxArea::size).Field("boxCollider", &BoxArea::boxCollider);
    }
};

}  // namespace VisualFlow
