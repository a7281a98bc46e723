#pragma once
// Bound2D: an axis-aligned box in the x-y plane; IWeightable and WeightDistribution: weights for
// the weighted random picks of MathUtils.
#include <string_view>

#include "engine/core/Math.h"

namespace Rook::Maths {

class Bound2D {
  public:
    float XLow = 0.f, XHigh = 0.f, YLow = 0.f, YHigh = 0.f;

    Bound2D() = default;
    Bound2D(float xLow, float xHigh, float yLow, float yHigh)
        : XLow(xLow), XHigh(xHigh), YLow(yLow), YHigh(yHigh) {}

    // A shared instance with all four at 0.
    static Bound2D& zero();

    float Width() const { return XHigh - XLow; }
    float Height() const { return YHigh - YLow; }
    engine::Vec2 Center() const { return {(XLow + XHigh) * 0.5f, (YLow + YHigh) * 0.5f}; }
    float CenterX() const { return (XLow + XHigh) * 0.5f; }
    void Set(float xLow, float xHigh, float yLow, float yHigh);
    void Copy(const Bound2D& bounds) { Set(bounds.XLow, bounds.XHigh, bounds.YLow, bounds.YHigh); }
    // Bounds included, z ignored.
    bool Contains(engine::Vec3 position) const;
};

class IWeightable {
  public:
    virtual ~IWeightable() = default;
    virtual float Weight() const = 0;
};

class WeightDistribution {
  public:
    WeightDistribution(float from, float to, float weight) : _min(from), _max(to), _weight(weight) {}
    // "(1; 5; 0.5)": brackets and spaces removed, split at ';', min, max and weight read as
    // floats (a part that is not a number reads 0). Fewer than three parts logs an error and
    // leaves all three at 0.
    explicit WeightDistribution(std::string_view value);

    float Min() const { return _min; }
    float Max() const { return _max; }
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = weight; }

  private:
    float _min = 0.f;
    float _max = 0.f;
    float _weight = 0.f;
};

}  // namespace Rook::Maths
