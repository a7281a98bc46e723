/*
 * Draws all random numbers from one global state, so the same seed and the same order of calls
 * repeat the same values, and an extra draw shifts every later one.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
constexpr std::uint64_t kDefaultSeed = 0x5EED5EEDULL;
std::uint64_t g_state = kDefaultSeed;

// splitmix64: small, fast and good enough for gameplay.
std::uint64_t Next() {
    // Unsigned overflow wraps, which the mixing relies on.
    std::uint64_t z = (g_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    g_state = seed;
}
void Random::Reset() {
    g_state = kDefaultSeed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence doesn't move.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first because the full int range doesn't fit an int. Range(-2, 3) has span 5, so the
    // remainder 0 to 4 gives -2 to 2.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                    static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(Next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both ends can come up.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
