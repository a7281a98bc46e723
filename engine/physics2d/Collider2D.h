#pragma once
// 2-D colliders: a closed outline in the plane of the object's transform.
//
// A collider's outline is its shape (offset included) carried through the object's transform
// (position, rotation, scale, parents), then read in x and y; it lies at the depth (z) of the
// transform's world position. The shape queries below (bounds, OverlapPoint, IsTouching) are pure
// geometry answered at the moment of the call: they do not depend on the collider being enabled
// or its object active, nor on any physics step. The world queries of Physics2D consider only
// enabled colliders on active objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine {

class Collider2D : public Behaviour {
  public:
    Collider2D() = default;
    ~Collider2D() override;

    // A trigger senses overlaps without blocking; queries can skip triggers
    // (Physics2D::SetQueriesHitTriggers).
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Shift of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    // The outline in world x and y, corners in order.
    std::vector<Vec2> WorldOutline() const;
    // The world-space axis-aligned bounds of the outline: zero depth, centred on the depth of the
    // transform. A collider with no outline has zero-size bounds at its transform's position.
    Bounds bounds() const;
    // Whether the world point (x, y) lies inside the outline or on it.
    bool OverlapPoint(Vec2 worldPoint) const;
    // Whether this collider's outline and the other's share a point. A collider does not touch
    // itself; none touches nothing.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouching(const Ref<Collider2D>& other) const;

    // Every collider that has woken and is not destroyed, in no particular order (what the world
    // queries look through instead of walking the scenes).
    static const std::vector<Collider2D*>& Woken();

  protected:
    // The shape in the object's local units, offset not yet applied.
    virtual std::vector<Vec2> LocalShape() const = 0;

    void BaseAwake() final;
    void BaseOnDestroy() final;

  private:
    int wokenSlot_ = -1;
    bool isTrigger_ = false;
    Vec2 offset_{};

    TB_REFLECT(Collider2D, "engine", Behaviour) {
        type.Field("isTrigger", &Collider2D::isTrigger_).Field("offset", &Collider2D::offset_);
    }
};

// A rectangle centred on the offset (default 1 x 1); rotated and scaled with the transform.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    // Negative or non-finite sizes are taken as 0.
    void SetSize(Vec2 size);

  protected:
    std::vector<Vec2> LocalShape() const override;

  private:
    Vec2 size_{1.f, 1.f};

    TB_REFLECT(BoxCollider2D, "engine", Collider2D) {
        type.Field("size", &BoxCollider2D::size_);
    }
};

// A polygon through the given points in order, convex or concave (inside by the even-odd rule).
// With no points it has no outline and overlaps nothing.
class PolygonCollider2D : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); }

  protected:
    std::vector<Vec2> LocalShape() const override { return points_; }

  private:
    std::vector<Vec2> points_;

    TB_REFLECT(PolygonCollider2D, "engine", Collider2D) {
        type.Field("points", &PolygonCollider2D::points_);
    }
};

}  // namespace engine
