#pragma once
// Plane geometry behind the 2-D colliders: outlines are closed polygons given as their corners in
// order (either winding; concave allowed; a polygon of one or two corners is a point or a segment).
// Every test is closed: a point on the outline is inside, outlines that touch overlap. Points
// within kTouchTolerance world units of an outline count as on it.
#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine::geometry2d {

constexpr float kTouchTolerance = 1e-5f;

// Distance from p to the segment a-b.
float PointSegmentDistance(Vec2 p, Vec2 a, Vec2 b);
// Smallest distance between the segments a-b and c-d (0 when they cross).
float SegmentSegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
// Inside by the even-odd rule, or on the outline. False for an empty outline.
bool ContainsPoint(std::span<const Vec2> outline, Vec2 p);
// Whether two outlines share at least one point.
bool Overlap(std::span<const Vec2> a, std::span<const Vec2> b);

struct RayHit {
    float distance = 0.f;
    Vec2 point;
    Vec2 normal;  // unit, facing back along the ray
};
// First point of the outline along the ray (unit `direction`) within maxDistance; a ray starting
// inside (or on the outline) hits at distance 0 with the normal opposite to the ray.
std::optional<RayHit> Raycast(std::span<const Vec2> outline, Vec2 origin, Vec2 direction,
                              float maxDistance);

}  // namespace engine::geometry2d
