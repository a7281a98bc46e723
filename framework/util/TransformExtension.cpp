/*
 * Walks, re-parents, turns and measures transforms without keeping any state between calls. The
 * name-based destroy first gathers the descendants through CollectDepthFirst and then works on
 * that list. The look-at methods that take a transform pass its position to their vector
 * overloads, which get an unsigned angle from AngleBetween and choose the sign themselves.
 */
#include "framework/util/TransformExtension.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "framework/pooling/IPoolService.h"
#include "framework/services/ServiceLocator.h"

namespace Rook {

namespace {

// Degrees between two vectors; 0 when either is (nearly) zero.
float AngleBetween(engine::Vec3 from, engine::Vec3 to) {
    // The product is taken in double: squared lengths of 1e20 each multiply to 1e40, which a float
    // cannot hold.
    const double denominator =
        std::sqrt(static_cast<double>(from.sqrMagnitude()) * static_cast<double>(to.sqrMagnitude()));
    if (denominator < 1e-15)
        return 0.f;
    // Rounding can leave the quotient just outside -1..1 for parallel vectors, and acos would then
    // return NaN.
    const double cosine =
        std::clamp(static_cast<double>(engine::Vec3::Dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Appends each child before its own children: A with children B and C, followed by a sibling D,
// gives A, B, C, D.
void CollectDepthFirst(const engine::Transform& t, std::vector<engine::GameObject*>& out) {
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Transform& child = t.GetChild(i);
        out.push_back(&child.gameObject());
        CollectDepthFirst(child, out);
    }
}

}  // namespace

void TransformExtension::DestroyChildren(engine::Transform& transform) {
    auto pools = Services::ServiceLocator::GetService<Pools::IPoolService>();
    // Counting down means that a child leaving the parent during the call shifts no index still to
    // be visited. Three children are taken as 2, 1, 0, and with none the body never runs.
    for (int i = transform.childCount(); i-- > 0;) {
        engine::Ref<engine::GameObject> child(&transform.GetChild(i).gameObject());
        if (pools)
            pools->Despawn(child);
        else
            engine::Object::Destroy(child.get());
    }
}

void TransformExtension::DestroyChildren(engine::Transform& transform, std::string_view name,
                                         bool exact) {
    std::vector<engine::GameObject*> descendants;
    CollectDepthFirst(transform, descendants);
    // In reverse order a descendant comes before its ancestors, so no pointer in the list is
    // reached after the destruction of a parent above it. These objects are destroyed directly
    // even when a pool service is registered.
    for (auto it = descendants.rbegin(); it != descendants.rend(); ++it) {
        const std::string& own = (*it)->name();
        // Both comparisons are case-sensitive. An empty name with exact false matches every
        // descendant, because find then returns 0.
        if (exact ? own == name : own.find(name) != std::string::npos)
            engine::Object::Destroy(*it);
    }
}

engine::Ref<engine::Transform> TransformExtension::GetChildByName(engine::Transform& transform,
                                                                  std::string_view name,
                                                                  bool canCreateIfNull) {
    if (engine::Transform* found = transform.Find(name))
        return found;
    if (!canCreateIfNull)
        return nullptr;
    auto child = engine::GameObject::Create(std::string(name), &transform);
    child->transform().SetLocalPosition({0.f, 0.f, 0.f});
    return &child->transform();
}

void TransformExtension::SetParentUI(engine::Transform& transform, engine::RectTransform& parent) {
    // The cast selects the Transform overload; without it this method would call itself endlessly.
    SetParentUI(transform, static_cast<engine::Transform&>(parent));
}

void TransformExtension::SetParentUI(engine::Transform& transform, engine::Transform& parent) {
    // The resets must follow SetParent, which recalculates the local values to keep the world
    // placement. After them, the rotation is what remains of that placement.
    transform.SetParent(&parent, true);
    transform.SetLocalScale({1.f, 1.f, 1.f});
    transform.SetLocalPosition({0.f, 0.f, 0.f});
}

engine::Ref<engine::RectTransform> TransformExtension::rectTransform(engine::Transform& transform) {
    // The cast yields null for a plain transform, which becomes an empty Ref.
    return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform));
}

void TransformExtension::LookAtAxisX2D(engine::Transform& trans,
                                       const engine::Transform& targetTrans) {
    LookAtAxisX2D(trans, targetTrans.position());
}

void TransformExtension::LookAtAxisX2D(engine::Transform& trans, engine::Vec3 targetPosition) {
    const engine::Vec3 from = trans.position();
    float angle = AngleBetween({1.f, 0.f, 0.f}, targetPosition - from);
    // AngleBetween gives 0 to 180 with no side, so the height decides the sign: a target one right
    // and one down gives 45, turned into -45. At equal height the negative branch applies, so a
    // target straight to the left gives -180.
    if (!(targetPosition.y > from.y))
        angle = -angle;
    trans.SetLocalRotation(engine::Quaternion::Euler(0.f, 0.f, angle));
}

void TransformExtension::LookAtAxisY2D(engine::Transform& trans,
                                       const engine::Transform& targetTrans) {
    LookAtAxisY2D(trans, targetTrans.position());
}

void TransformExtension::LookAtAxisY2D(engine::Transform& trans, engine::Vec3 targetPosition) {
    const engine::Vec3 from = trans.position();
    float angle = AngleBetween({0.f, 1.f, 0.f}, targetPosition - from);
    // The test is on x because a positive turn about z carries up towards left: a target straight
    // left gives 90, one straight right -90, and one straight below -180.
    if (!(targetPosition.x < from.x))
        angle = -angle;
    trans.SetLocalRotation(engine::Quaternion::Euler(0.f, 0.f, angle));
}

engine::Bounds TransformExtension::CombineBounds(const engine::Transform& transform) {
    // Starts empty so that the first renderer's box is the seed. Boxes spanning x 2 to 3 and 5 to
    // 6 combine to 2 to 6; seeding with a point at the origin would stretch that to 0 to 6.
    std::optional<engine::Bounds> combined;
    for (const auto& renderer :
         transform.gameObject().GetComponentsInChildren<engine::Renderer>(false)) {
        if (!renderer || !renderer->isActiveAndEnabled())
            continue;
        if (combined)
            combined->Encapsulate(renderer->bounds());
        else
            combined = renderer->bounds();
    }
    if (!combined) {
        engine::Log::ErrorFormat("CombineBounds: no active renderer under {}",
                                 transform.gameObject().name());
        return engine::Bounds(transform.position(), engine::Vec3::zero());
    }
    return *combined;
}

std::vector<engine::Vec3> TransformExtension::GetChildrenPositions(const engine::Transform& root) {
    std::vector<engine::Vec3> positions;
    positions.reserve(static_cast<std::size_t>(root.childCount()));
    for (int i = 0; i < root.childCount(); ++i)
        positions.push_back(root.GetChild(i).position());
    return positions;
}

}  // namespace Rook
