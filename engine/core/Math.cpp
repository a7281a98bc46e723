/*
 * Holds the parts of the math types that need more than one expression: normalising, building and
 * applying rotations, reading Euler angles back, and growing or testing boxes. Euler and
 * eulerAngles are a pair and must keep the same axis order, y * x * z. The box methods work on min
 * and max corners and go back to centre and half size through SetMinMax.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// At 1e-5 or shorter the result is the zero vector, which also avoids dividing by zero.
Vec2 Vec2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vec2{};
}

Vec3 Vec3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // q = qy * qx * qz: z first, then x, then y.
    float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.f, 0.f, std::cos(hx)};
    Quaternion qy{0.f, std::sin(hy), 0.f, std::cos(hy)};
    Quaternion qz{0.f, 0.f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Same result as q * v * inverse(q) with fewer products, but only for a unit quaternion. For 90
// degrees about y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross
// adds (0, 0, -1), giving (1, 0, 0).
Vec3 Quaternion::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    return v + t * w + Vec3::Cross(u, t);
}

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-10 rounds to exactly 360
// when 360 is added, hence the second test.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f)
        r += 360.f;
    if (r >= 360.f)
        r = 0.f;
    return r;
}
}  // namespace

Vec3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation matrix of q = qy * qx * qz.
    Quaternion q = normalized();
    float sinX = 2.f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.f, 1.f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::abs(sinX) < 0.9999f) {
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart,
        // so z is set to 0 and y carries both: Euler(90, 50, 20) reads back as about (90, 30, 0).
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0.f;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

void Bounds::SetMinMax(Vec3 mn, Vec3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

void Bounds::Encapsulate(Vec3 p) {
    Vec3 mn = min(), mx = max();
    SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
              {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
}

void Bounds::Encapsulate(const Bounds& o) {
    // Two opposite corners are enough, since each axis grows on its own.
    Encapsulate(o.min());
    Encapsulate(o.max());
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Boxes that only touch at a face, edge or corner count as intersecting.
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

}  // namespace engine
