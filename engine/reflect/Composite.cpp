/*
 * Converts the composite kinds to and from flat lists of floats, with one switch per question; a
 * new composite kind needs a case in all three, in the same number order.
 */
#include "engine/reflect/Composite.h"

namespace engine::reflect::detail {

// A minimum below the maximum marks an optional last number: a Color may come as 3 numbers without
// alpha.
std::optional<NumberCount> CompositeCount(Kind kind) {
    switch (kind) {
        case Kind::Vec2:
            return NumberCount{2, 2};
        case Kind::Vec3:
            return NumberCount{2, 3};
        case Kind::Color:
            return NumberCount{3, 4};
        case Kind::Rect:
            return NumberCount{4, 4};
        default:
            return std::nullopt;
    }
}

// The count is not checked here: extra numbers are ignored and missing ones filled in. As a Color,
// {1, 0.5, 0} becomes r 1, g 0.5, b 0, a 1.
Value CompositeFromNumbers(Kind kind, const std::vector<float>& n) {
    auto at = [&n](std::size_t i, float missing) { return i < n.size() ? n[i] : missing; };
    switch (kind) {
        case Kind::Vec2:
            return Vec2{at(0, 0.f), at(1, 0.f)};
        case Kind::Vec3:
            return Vec3{at(0, 0.f), at(1, 0.f), at(2, 0.f)};
        case Kind::Color:
            return Color{at(0, 0.f), at(1, 0.f), at(2, 0.f), at(3, 1.f)};
        case Kind::Rect:
            return Rect{at(0, 0.f), at(1, 0.f), at(2, 0.f), at(3, 0.f)};
        default:
            return {};
    }
}

// Writes the maximum count even where fewer may be read, so a Vec3 made from two numbers is
// written back with three.
std::optional<std::vector<float>> CompositeNumbers(const Value& v, Kind kind) {
    switch (kind) {
        case Kind::Vec2:
            if (const auto* p = v.As<Vec2>())
                return std::vector<float>{p->x, p->y};
            break;
        case Kind::Vec3:
            if (const auto* p = v.As<Vec3>())
                return std::vector<float>{p->x, p->y, p->z};
            break;
        case Kind::Color:
            if (const auto* c = v.As<Color>())
                return std::vector<float>{c->r, c->g, c->b, c->a};
            break;
        case Kind::Rect:
            if (const auto* r = v.As<Rect>())
                return std::vector<float>{r->x, r->y, r->width, r->height};
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace engine::reflect::detail
