#pragma once
// Seedable random numbers. Range(int, int) draws from [min, max) (min when max <= min);
// Range(float, float) from the closed range [min, max].
#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    static float value();
    static void Reset();  // the default seed
};

}  // namespace engine
