#pragma once
// The composite kinds (Vec2, Vec3, Color, Rect) as lists of numbers, the one layout the JSON and
// text forms share: how many numbers each kind is written with, the value a list of them makes
// (a missing z is 0, a missing alpha 1) and the numbers a value is written as.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

namespace engine::reflect::detail {

struct NumberCount {
    std::size_t min = 0;
    std::size_t max = 0;
};

// How many numbers a composite kind reads from; none for every other kind.
std::optional<NumberCount> CompositeCount(Kind kind);
// The value of a composite kind made from between min and max numbers of its count.
Value CompositeFromNumbers(Kind kind, const std::vector<float>& numbers);
// Every number of a composite value in its written order; none when `v` is not of `kind`.
std::optional<std::vector<float>> CompositeNumbers(const Value& v, Kind kind);

}  // namespace engine::reflect::detail
