/*
 * Answers containment, overlap and ray queries on closed outlines. Contact is judged by distance
 * to the edges within kTouchTolerance, so boundary points count as inside; the interior follows
 * from counting edge crossings. Overlap and Raycast both rely on ContainsPoint for the cases that
 * edge tests alone would miss.
 */
#include "engine/physics2d/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::geometry2d {

namespace {
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether the open segments a-b and c-d properly cross (each separates the other's ends).
bool Cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // The strict signs reject segments that merely touch or are collinear; SegmentSegmentDistance
    // finds those through its end-point distances.
    const float d1 = Cross(b - a, c - a);
    const float d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c);
    const float d4 = Cross(d - c, b - c);
    return ((d1 > 0.f && d2 < 0.f) || (d1 < 0.f && d2 > 0.f)) &&
           ((d3 > 0.f && d4 < 0.f) || (d3 < 0.f && d4 > 0.f));
}

// The modulo closes the outline: with 4 corners, the last edge joins corner 3 to corner 0. A
// single corner becomes a zero-length edge, so it can still be touched.
template <typename F>
void ForEachEdge(std::span<const Vec2> outline, F&& f) {
    const std::size_t n = outline.size();
    if (n == 1) {
        f(outline[0], outline[0]);
        return;
    }
    // Two corners make one segment, not two coinciding edges.
    const std::size_t edges = n == 2 ? 1 : n;
    for (std::size_t i = 0; i < edges; ++i)
        f(outline[i], outline[(i + 1) % n]);
}

bool OnOutline(std::span<const Vec2> outline, Vec2 p) {
    bool on = false;
    ForEachEdge(outline, [&](Vec2 a, Vec2 b) {
        if (!on && PointSegmentDistance(p, a, b) <= kTouchTolerance)
            on = true;
    });
    return on;
}
}  // namespace

float PointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A zero-length segment would divide by zero; t = 0 measures to its one point instead.
    float t = len2 > 0.f ? Vec2::Dot(p - a, ab) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    return Vec2::Distance(p, a + ab * t);
}

float SegmentSegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    if (Cross(a, b, c, d))
        return 0.f;
    // For segments that do not cross, the shortest distance is reached at an end of one of them.
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

bool ContainsPoint(std::span<const Vec2> outline, Vec2 p) {
    if (outline.empty())
        return false;
    if (OnOutline(outline, p))
        return true;
    if (outline.size() < 3)
        return false;
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[j];
        // Counting a corner level with p as not above keeps two edges that share it from both
        // being counted on a pass through. It also skips horizontal edges, so the division below
        // never sees b.y == a.y.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

bool Overlap(std::span<const Vec2> a, std::span<const Vec2> b) {
    if (a.empty() || b.empty())
        return false;
    bool touch = false;
    ForEachEdge(a, [&](Vec2 a0, Vec2 a1) {
        if (touch)
            return;
        ForEachEdge(b, [&](Vec2 b0, Vec2 b1) {
            if (!touch && SegmentSegmentDistance(a0, a1, b0, b1) <= kTouchTolerance)
                touch = true;
        });
    });
    // Outlines that do not meet overlap only when one lies wholly inside the other.
    return touch || ContainsPoint(b, a[0]) || ContainsPoint(a, b[0]);
}

std::optional<RayHit> Raycast(std::span<const Vec2> outline, Vec2 origin, Vec2 direction,
                              float maxDistance) {
    // The negated comparison also refuses a NaN maxDistance.
    if (outline.empty() || !(maxDistance >= 0.f) || direction.sqrMagnitude() == 0.f)
        return std::nullopt;
    if (ContainsPoint(outline, origin))
        return RayHit{0.f, origin, -direction};
    std::optional<RayHit> best;
    // Keeps the nearest hit in range. Here t counts lengths of direction, so it is a true distance
    // when direction is a unit vector.
    auto consider = [&](float t, Vec2 a, Vec2 b) {
        if (t < 0.f || t > maxDistance || (best && t >= best->distance))
            return;
        Vec2 edge = b - a;
        // The perpendicular is flipped to face the ray, so corner order does not matter; a
        // zero-length edge has none and takes -direction.
        Vec2 normal = Vec2{-edge.y, edge.x}.normalized();
        if (normal.sqrMagnitude() == 0.f || Vec2::Dot(normal, direction) > 0.f)
            normal = normal.sqrMagnitude() == 0.f ? -direction : -normal;
        best = RayHit{t, origin + direction * t, normal};
    };
    ForEachEdge(outline, [&](Vec2 a, Vec2 b) {
        const Vec2 e = b - a;
        const float denom = Cross(direction, e);
        const Vec2 ao = a - origin;
        if (std::abs(denom) < 1e-12f) {
            // Parallel: only a collinear edge can be met, at its nearer end in front.
            if (std::abs(Cross(ao, direction)) > kTouchTolerance)
                return;
            consider(Vec2::Dot(ao, direction), a, b);
            consider(Vec2::Dot(b - origin, direction), a, b);
            return;
        }
        // Solves origin + direction * t = a + e * s. From (0, 0) along (1, 0) to the edge (2,
        // -1)-(2, 1), denom is 2, t is 4 / 2 = 2 and s is 1 / 2, a hit at (2, 0).
        const float t = Cross(ao, e) / denom;          // along the ray
        const float s = Cross(ao, direction) / denom;  // along the edge
        if (s >= 0.f && s <= 1.f)
            consider(t, a, b);
    });
    return best;
}

}  // namespace engine::geometry2d
