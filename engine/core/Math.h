/*
 * Supplies small value types that are passed by copy and hold no shared state. Vectors do the
 * arithmetic, Quaternion turns Vec3 values, and Rect and Bounds describe areas by corner and size
 * or by centre and half size. Angles are in degrees at the interface and are changed to radians
 * only for the trigonometry. The two containment tests differ: Rect leaves out its far edges,
 * while Bounds includes them.
 */
#pragma once
// Value types of the engine: vectors, quaternion, colour, rectangle and axis-aligned bounds.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: dividing by 0 gives infinities or NaN at run time, which is why
    // normalized() tests the length first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison of the floats: results that differ by a rounding step are unequal, and a
    // NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; when comparing with a distance d, compare with d * d.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const;
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    // t is not clamped: going from 0 to 10 with t = 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 zero() { return {0.f, 0.f}; }
    static constexpr Vec2 one() { return {1.f, 1.f}; }
};

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Implicit this way because nothing is lost; the way back is explicit, or through xy(),
    // because it drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: implicit like the game expects
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const;
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: x cross y is (0, 0, 1), y cross x is (0, 0, -1). Parallel vectors give
    // zero.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vec3 one() { return {1.f, 1.f, 1.f}; }
};

struct Quaternion {
    // The default is the identity rotation, so w must start at 1; all zeros would not be a
    // rotation.
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    // Compares components, not rotations: q and -q turn a vector the same way but are unequal.
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vec3 axis);
    // Only flips the vector part, which is the inverse for unit length alone; normalise other
    // quaternions first.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quaternion normalized() const;
    // The right-hand rotation applies first: (a * b) * v equals a * (b * v) for unit quaternions.
    Quaternion operator*(Quaternion o) const;
    Vec3 operator*(Vec3 v) const;
};

struct Color {
    // The default is opaque black; clear() differs from it only in its alpha of 0.
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
};

// Screen or UI rectangle: position of the minimum corner and size.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    // The minimum edges are inside and the maximum edges outside, so rectangles side by side don't
    // both claim a point on their shared edge. With x = 0 and width = 10, 0 is in and 10 is out.
    // An empty rectangle contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
};

// Axis-aligned bounding box: centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    // A default box is a single point at the origin, not an empty box: encapsulating (5, 0, 0)
    // gives a box from 0 to 5 on x. Start from the first point when the origin should not count.
    constexpr Bounds() = default;
    // Takes the full size and stores half: size 4 gives extents 2.
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    constexpr bool operator==(const Bounds&) const = default;
    constexpr Vec3 size() const { return extents * 2.f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    void SetMinMax(Vec3 mn, Vec3 mx);
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& other) const;
};

}  // namespace engine
