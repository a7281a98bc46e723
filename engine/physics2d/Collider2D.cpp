/*
 * Rebuilds the world outline from the local shape on each call, so bounds and touch queries follow
 * the transform as it stands. Containment and overlap tests are left to geometry2d. Waking
 * colliders also enter one shared list, which they leave when destroyed.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SlotList.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Geometry2D.h"

namespace engine {

namespace {
SlotList<Collider2D>& WokenColliders() {
    static SlotList<Collider2D> list;
    return list;
}
}  // namespace

// The list holds raw pointers, so a collider must be off it before its memory goes, even if
// BaseOnDestroy has not run.
Collider2D::~Collider2D() {
    WokenColliders().Leave(*this, wokenSlot_);
}

void Collider2D::BaseAwake() {
    WokenColliders().Join(*this, wokenSlot_);
}

void Collider2D::BaseOnDestroy() {
    WokenColliders().Leave(*this, wokenSlot_);
}

const std::vector<Collider2D*>& Collider2D::Woken() {
    return WokenColliders().items();
}

std::vector<Vec2> Collider2D::WorldOutline() const {
    std::vector<Vec2> out = LocalShape();
    const Transform& t = transform();
    // The offset is added before the transform, so it is scaled and rotated too: (1, 0) under
    // scale 2 shifts the outline 2 world units.
    for (Vec2& p : out)
        p = t.TransformPoint(Vec3{p.x + offset_.x, p.y + offset_.y, 0.f}).xy();
    return out;
}

Bounds Collider2D::bounds() const {
    const float z = transform().position().z;
    const std::vector<Vec2> outline = WorldOutline();
    if (outline.empty()) {
        Vec3 p = transform().position();
        return Bounds(p, Vec3{});
    }
    Vec2 mn = outline.front();
    Vec2 mx = outline.front();
    for (Vec2 p : outline) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    Bounds b;
    b.SetMinMax(Vec3{mn.x, mn.y, z}, Vec3{mx.x, mx.y, z});
    return b;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return geometry2d::ContainsPoint(WorldOutline(), worldPoint);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (&other == this)
        return false;
    return geometry2d::Overlap(WorldOutline(), other.WorldOutline());
}

bool Collider2D::IsTouching(const Ref<Collider2D>& other) const {
    const Collider2D* o = other.get();
    return o != nullptr && IsTouching(*o);
}

namespace {
// Infinity would pass v > 0 alone, hence the finiteness test.
float CleanSize(float v) {
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}
}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = {CleanSize(size.x), CleanSize(size.y)};
}

std::vector<Vec2> BoxCollider2D::LocalShape() const {
    // A size read from content has not been through SetSize.
    const float hx = CleanSize(size_.x) * 0.5f;
    const float hy = CleanSize(size_.y) * 0.5f;
    // Size (2, 1) gives corners from (-1, -0.5) to (1, 0.5), counterclockwise. A zero size still
    // gives four corners, not an empty outline.
    return {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
}

}  // namespace engine
