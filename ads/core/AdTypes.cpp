#include "ads/core/AdTypes.h"

#include <cmath>

#include <fmt/format.h>

namespace Tavrin::Ads::Adapters {

std::string FormatGeneral(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0)
        return "0";
    // %G switches to the exponent form below 1E-04 and from 1E+15 on, as the general format
    // does, and drops trailing zeros.
    return fmt::format("{:.15G}", value);
}

std::string ImpressionData::ToString() const {
    return fmt::format("Impression data: {0} {1} {2} {3} {4}", adNetwork_, adUnit_,
                       NameOf(adFormat_), FormatGeneral(revenue_), currency_);
}

}  // namespace Tavrin::Ads::Adapters
