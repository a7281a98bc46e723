#pragma once
// Random picks (distinct numbers, weighted picks, points in boxes and circles), signs, Roman
// numerals, greatest common divisor and rounding. Draws use the engine's shared generator: a
// float between two bounds includes both, an integer draw includes the lower bound and excludes
// the upper, a plain draw is a float in [0, 1].
//
// Caller errors (an empty list, a step of 0, a negative digit count, chances that do not fit the
// chance table, a result longer than its domain) log an error and give a neutral result, as each
// operation says.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "framework/util/Bound2D.h"

namespace Rook::Maths {

struct MathUtils {
    static const std::vector<int>& digitsValues();
    static const std::vector<std::string>& romanDigits();

    // `amount` distinct numbers of min..max (inclusive) in random order; empty (none) when
    // amount < 1 or the range holds fewer numbers.
    static std::vector<int> RandomDistinctNumber(int min, int max, int amount);
    // The same partial shuffle over `domainArray` (its order changes), filling every slot of
    // `resultArray`; gives `resultArray`. A result longer than the domain logs an error and is
    // left as it was.
    static std::vector<int>& RandomDistinctNumberNonAlloc(std::vector<int>& domainArray,
                                                          std::vector<int>& resultArray);
    // `subLength` distinct indices of `arr` in random order (empty when that many do not exist).
    template <typename T>
    static std::vector<int> RandomSubIntArray(const std::vector<T>& arr, int subLength) {
        return RandomDistinctNumber(0, static_cast<int>(arr.size()) - 1, subLength);
    }
    // `amount` distinct elements picked at random; empty (none) when amount < 1 or the list is
    // shorter.
    template <typename T>
    static std::vector<T> RandomSubComponentArray(const std::vector<T>& components, int amount) {
        std::vector<T> picked;
        for (int index : RandomSubIntArray(components, amount))
            picked.push_back(components[static_cast<std::size_t>(index)]);
        return picked;
    }

    static int RandomSign(float chancePositive);
    static float RandomSignFloat(float chancePositive);
    static bool RandomBoolean(float trueChance);
    static bool RandomBoolean();

    // A table of 10 slots: index i written into the next slots while its count is below
    // chanceArray[i] x 10; unwritten slots hold 0. Chances needing more than 10 slots log an
    // error and give a table of zeros.
    static std::vector<int> GetChanceArray(const std::vector<float>& chanceArray);

    // Weighted picks (see WeightedPick below); an empty list logs an error and gives -1 for an
    // index, 0 for a value.
    static int RandomIndexWeighted(const std::vector<float>& chances);
    static int RandomIndexWeighted(const std::vector<int>& chances);
    static float RandomWeightedValue(const std::vector<float>& weightables);
    static int RandomWeightedValue(const std::vector<int>& weightables);
    // Over the Weight of each element (IWeightable objects, or pointers to them).
    template <typename Container>
    static int RandomWeighted(const Container& weightables) {
        std::vector<float> weights;
        for (const auto& w : weightables)
            weights.push_back(WeightOf(w));
        return RandomIndexWeighted(weights);
    }
    // The weighted pick over the distributions' weights (only those above 0 count in the
    // total), then a float drawn in [Min, Max] of the chosen one; 0 for an empty list.
    static float RandomWeightedRange(const std::vector<WeightDistribution>& distribution);

    // An element drawn uniformly; an empty list logs an error and gives T{}.
    template <typename T>
    static T GetRandomArrayElement(const std::vector<T>& array) {
        if (array.empty()) {
            engine::Log::Error("GetRandomArrayElement: the list is empty");
            return T{};
        }
        return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
    }

    static engine::Vec3 RandomPointInBound2D(const Bound2D& bound);
    static engine::Vec3 RandomPointInBound2D(const Bound2D& bound, float offsetXLow,
                                             float offsetXHigh, float offsetYLow,
                                             float offsetYHigh);
    // `vec` with x clamped into [XLow + offsetXLow, XHigh + offsetXHigh] and y likewise; z kept.
    // A lower limit above the upper one gives the upper one.
    static engine::Vec3 Bound2D(engine::Vec3 vec, const ::Rook::Maths::Bound2D& bound,
                                float offsetXLow, float offsetXHigh, float offsetYLow,
                                float offsetYHigh);

    static engine::Vec2 RandomInsideCircle(engine::Vec2 center, float radius);
    // Distance drawn in [max(innerRadius, 0.01), outerRadius], angle a plain draw x 2 pi.
    static engine::Vec2 RandomInsideCircle(engine::Vec2 center, float innerRadius,
                                           float outerRadius);

    static bool IsNegativeSign(float a) { return a < 0.f; }
    static bool IsPositiveSign(float a) { return a > 0.f; }
    static bool IsSameSign(float a, float b) { return a * b >= 0.f; }
    static bool IsSameSignPositive(float a, float b) { return a >= 0.f && b >= 0.f; }
    static bool IsSameSignNegative(float a, float b) { return a < 0.f && b < 0.f; }

    // `v` turned by `angle` degrees about `axis`.
    static engine::Vec3 AddNoiseDirectionVector(engine::Vec3 v, engine::Vec3 axis, float angle);

    // min + k x step, k drawn from 0 to the whole part of (max - min) / step, both included.
    // min > max logs "Min cannot be greater than max" and gives min; so does a step that is not
    // above 0, or a range that is not finite (each with its own error).
    static float RandomStep(float min, float max, float step);

    // "" below 1; 1994 gives "MCMXCIV".
    static std::string ToRomanNumber(int number);
    // `length` points on the circle in the plane z = center.z, point i at i x 360 / length
    // degrees counter-clockwise from the x axis; empty for length < 1.
    static std::vector<engine::Vec3> GetPositionsInCircle(engine::Vec3 center, float radius,
                                                          int length);

    // Euclid's remainder steps; b = 0 gives a.
    static int GreatestCommonDivisor(int a, int b);
    static int GCD(int a, int b) { return GreatestCommonDivisor(a, b); }
    // The smallest multiple of 10^rightDecimalPoints not below `value` (123.4 with 1 gives 130).
    // A count outside 0..9 logs an error and gives `value`.
    static double RoundUp(double value, int rightDecimalPoints);
    // 0 below 1 in absolute value, else the whole part of log10(|d|) + 1. NaN or an infinity
    // logs an error and gives 0.
    static int GetNumberOfDigits(double d);

    // Whether a float drawn in [min, max] is below `value`.
    static bool RollChance(float value, float min, float max);
    static bool RollSuccessChance(float value, float min, float max) {
        return RollChance(value, min, max);
    }

  private:
    static float WeightOf(const IWeightable& w) { return w.Weight(); }
    static float WeightOf(const IWeightable* w) { return w ? w->Weight() : 0.f; }
    template <typename P>
    static float WeightOf(const std::shared_ptr<P>& w) {
        return w ? w->Weight() : 0.f;
    }
};

// The shared weighted pick: a float r drawn in [0, total]; entries walked in order, each with a
// weight above 0 (integers: at least 1) covering [sum, sum + weight]; the first whose interval
// holds r is chosen, else index 0. -1 for an empty list.
int WeightedPick(const std::vector<double>& weights, double total, bool integral);

}  // namespace Rook::Maths
