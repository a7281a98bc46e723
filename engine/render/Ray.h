#pragma once
// A ray in world space, and its test against an axis-aligned box.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0.f, 0.f, 1.f};  // unit length; a zero direction stays zero

    constexpr Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Whether the ray meets the box (faces included; a box of zero depth or width is a rectangle or a
// segment). `distance`, when given, receives the distance along the ray to the first point of the
// box: 0 when the origin is inside. A ray with a zero direction meets a box only from inside it.
bool IntersectRay(const Bounds& box, const Ray& ray, float* distance = nullptr);

}  // namespace engine
