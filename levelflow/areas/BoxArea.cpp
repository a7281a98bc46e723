/*
 * Tests points, screen rays and other areas against a box made from a position and a size. Build
 * runs from both OnCreate and Awake, and readies the transform and collider. The box is computed
 * afresh for each test, so a moved area needs no rebuild.
 */
#include "levelflow/areas/BoxArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Ray.h"

namespace VisualFlow {

void BoxArea::OnCreate() {
    Build();
}

void BoxArea::Awake() {
    Build();
}

void BoxArea::Build() {
    trans = engine::Ref<engine::Transform>(&transform());
    // A collider that is already set is kept as it is, so the second Build adds no duplicate.
    if (!boxCollider) {
        boxCollider = gameObject().AddComponent<engine::BoxCollider2D>();
        boxCollider->SetIsTrigger(true);
        boxCollider->SetSize(size);
    }
}

engine::Bounds BoxArea::Box() const {
    // Until Build has set trans, the component's own transform is used.
    const engine::Vec3 centre = trans ? trans->position() : transform().position();
    // Size 2 by 1 at (3, 0) spans x 2 to 4 and y -0.5 to 0.5.
    return engine::Bounds(centre, engine::Vec3{size.x, size.y, 0.f});
}

engine::Vec3 BoxArea::Center() const {
    return trans ? trans->position() : transform().position();
}

engine::Ref<engine::Collider2D> BoxArea::Collider() const {
    return boxCollider;
}

bool BoxArea::Intersect(const BaseArea& otherArea) const {
    const auto other = otherArea.Collider();
    return boxCollider && other && boxCollider->IsTouching(*other);
}

bool BoxArea::ContainsWorldSpace(engine::Vec2 position) const {
    return Box().Contains(engine::Vec3{position.x, position.y, 0.f});
}

bool BoxArea::ContainsScreenPosition(engine::Vec2 screenPos,
                                     const engine::Ref<engine::Camera>& renderCamera) const {
    if (!renderCamera)
        return false;
    const auto ray = renderCamera->ScreenPointToRay(engine::Vec3{screenPos.x, screenPos.y, 0.f});
    return engine::IntersectRay(Box(), ray);
}

void BoxArea::Occupy(engine::Vec2) {
    SetActive(false);
}

}  // namespace VisualFlow
