#pragma once
// Vector helpers: closeness, random points in a box, circles, rounding to decimals.
#include "engine/core/Math.h"
#include "framework/util/Bound2D.h"

namespace Rook {

// How a value halfway between two neighbours rounds.
enum class MidpointRounding { ToEven, AwayFromZero };

struct Vector3Extension {
    // The squared distance is at most `epsilon`.
    static bool Compare(engine::Vec3 a, engine::Vec3 b, double epsilon);
    // x drawn in [XLow, XHigh], y in [YLow, YHigh], z of `v`.
    static engine::Vec3 RandomInBound2D(engine::Vec3 v, const Maths::Bound2D& bound);
    // The squared distance (all three axes) is at most radius².
    static bool InsideCircle(engine::Vec3 v, engine::Vec3 center, float radius);
    // Each component rounded to `digit` decimals (ties to even unless told otherwise). A digit
    // count outside 0..15 logs an error and gives the vector unchanged.
    static engine::Vec3 Round(engine::Vec3 v, int digit,
                              MidpointRounding rounding = MidpointRounding::ToEven);
    static engine::Vec2 Round(engine::Vec2 v, int digit,
                              MidpointRounding rounding = MidpointRounding::ToEven);
};

// A number rounded to `digits` decimals with the given midpoint rule (digits 0..15).
double RoundToDecimals(double value, int digits, MidpointRounding rounding);

}  // namespace Rook
