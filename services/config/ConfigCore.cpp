#include "services/config/ConfigCore.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Tavrin::Configs::Core {

KeyNotFoundException::KeyNotFoundException(std::string_view key)
    : engine::Exception(
          fmt::format("The given key '{}' was not present in the dictionary.", key)) {}

DuplicateKeyException::DuplicateKeyException(std::string_view key)
    : engine::Exception(
          fmt::format("An item with the same key has already been added. Key: {}", key)) {}

namespace detail {

float NarrowToFloat(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool FitsFloat(double value) {
    return !std::isfinite(value) ||
           std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace detail

}  // namespace Tavrin::Configs::Core
