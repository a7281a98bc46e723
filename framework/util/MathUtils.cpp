#include "framework/util/MathUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "framework/util/Vector3Extension.h"

namespace Rook::Maths {

// Bound2D and WeightDistribution ------------------------------------------------------------

Bound2D& Bound2D::zero() {
    static Bound2D instance;
    return instance;
}

void Bound2D::Set(float xLow, float xHigh, float yLow, float yHigh) {
    XLow = xLow;
    XHigh = xHigh;
    YLow = yLow;
    YHigh = yHigh;
}

bool Bound2D::Contains(engine::Vec3 position) const {
    return XLow <= position.x && position.x <= XHigh && YLow <= position.y && position.y <= YHigh;
}

WeightDistribution::WeightDistribution(std::string_view value) {
    std::string cleaned;
    for (char c : value)
        if (c != '(' && c != ')' && c != ' ')
            cleaned += c;
    std::vector<std::string_view> parts;
    std::string_view rest = cleaned;
    for (;;) {
        auto cut = rest.find(';');
        parts.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    if (parts.size() < 3) {
        engine::Log::ErrorFormat("WeightDistribution: \"{}\" needs three parts (min; max; weight)",
                                 value);
        return;
    }
    auto read = [](std::string_view part) {
        float v = 0.f;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        return (ec == std::errc() && end == part.data() + part.size()) ? v : 0.f;
    };
    _min = read(parts[0]);
    _max = read(parts[1]);
    _weight = read(parts[2]);
}

// Distinct numbers -------------------------------------------------------------------------

const std::vector<int>& MathUtils::digitsValues() {
    static const std::vector<int> values{1, 4, 5, 9, 10, 40, 50, 90, 100, 400, 500, 900, 1000};
    return values;
}

const std::vector<std::string>& MathUtils::romanDigits() {
    static const std::vector<std::string> digits{"I",  "IV", "V",  "IX", "X",  "XL", "L",
                                                 "XC", "C",  "CD", "D",  "CM", "M"};
    return digits;
}

std::vector<int> MathUtils::RandomDistinctNumber(int min, int max, int amount) {
    const std::int64_t count = static_cast<std::int64_t>(max) - min + 1;
    if (amount < 1 || count < amount)
        return {};
    // The range laid out in order; only the moved places are stored, so a wide range costs no
    // more than the picks.
    std::unordered_map<std::int64_t, std::int64_t> moved;
    auto at = [&](std::int64_t i) {
        auto it = moved.find(i);
        return it == moved.end() ? min + i : it->second;
    };
    std::vector<int> picked;
    picked.reserve(static_cast<std::size_t>(amount));
    std::int64_t remaining = count;
    for (int n = 0; n < amount; ++n) {
        // A wide range (up to 2^32 numbers) draws 33 bits and retries above the range.
        std::int64_t index;
        if (remaining <= std::numeric_limits<int>::max()) {
            index = engine::Random::Range(0, static_cast<int>(remaining));
        } else {
            do {
                index = (static_cast<std::int64_t>(engine::Random::Range(0, 1 << 17)) << 16) |
                        engine::Random::Range(0, 1 << 16);
            } while (index >= remaining);
        }
        picked.push_back(static_cast<int>(at(index)));
        moved[index] = at(remaining - 1);
        --remaining;
    }
    return picked;
}

std::vector<int>& MathUtils::RandomDistinctNumberNonAlloc(std::vector<int>& domainArray,
                                                          std::vector<int>& resultArray) {
    if (resultArray.size() > domainArray.size()) {
        engine::Log::ErrorFormat(
            "RandomDistinctNumberNonAlloc: {} results cannot be drawn from {} numbers",
            resultArray.size(), domainArray.size());
        return resultArray;
    }
    std::size_t remaining = domainArray.size();
    for (int& slot : resultArray) {
        const auto index =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(remaining)));
        slot = domainArray[index];
        std::swap(domainArray[index], domainArray[remaining - 1]);
        --remaining;
    }
    return resultArray;
}

// Signs and chances ------------------------------------------------------------------------

int MathUtils::RandomSign(float chancePositive) {
    return engine::Random::value() <= chancePositive ? 1 : -1;
}

float MathUtils::RandomSignFloat(float chancePositive) {
    return static_cast<float>(RandomSign(chancePositive));
}

bool MathUtils::RandomBoolean(float trueChance) {
    return engine::Random::value() <= trueChance;
}

bool MathUtils::RandomBoolean() {
    return RandomBoolean(0.5f);
}

std::vector<int> MathUtils::GetChanceArray(const std::vector<float>& chanceArray) {
    constexpr std::size_t kSlots = 10;
    std::vector<int> table(kSlots, 0);
    std::size_t next = 0;
    for (std::size_t i = 0; i < chanceArray.size(); ++i) {
        for (int written = 0; static_cast<float>(written) < chanceArray[i] * 10.f; ++written) {
            if (next == kSlots) {
                engine::Log::Error("GetChanceArray: the chances need more than 10 slots");
                return std::vector<int>(kSlots, 0);
            }
            table[next++] = static_cast<int>(i);
        }
    }
    return table;
}

// Weighted picks ---------------------------------------------------------------------------

int WeightedPick(const std::vector<double>& weights, double total, bool integral) {
    if (weights.empty())
        return -1;
    const double r = engine::Random::Range(0.f, static_cast<float>(total));
    double sum = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double w = weights[i];
        if (integral ? w < 1.0 : !(w > 0.0))
            continue;
        const double low = sum;
        sum += w;
        if (r >= low && r <= sum)
            return static_cast<int>(i);
    }
    return 0;
}

namespace {

template <typename T>
int PickIndex(const std::vector<T>& weights, const char* who) {
    if (weights.empty()) {
        engine::Log::ErrorFormat("{}: the list is empty", who);
        return -1;
    }
    std::vector<double> w(weights.begin(), weights.end());
    double total = 0.0;
    for (double x : w)
        total += x;
    return WeightedPick(w, total, std::is_integral_v<T>);
}

}  // namespace

int MathUtils::RandomIndexWeighted(const std::vector<float>& chances) {
    return PickIndex(chances, "RandomIndexWeighted");
}

int MathUtils::RandomIndexWeighted(const std::vector<int>& chances) {
    return PickIndex(chances, "RandomIndexWeighted");
}

float MathUtils::RandomWeightedValue(const std::vector<float>& weightables) {
    const int i = PickIndex(weightables, "RandomWeightedValue");
    return i < 0 ? 0.f : weightables[static_cast<std::size_t>(i)];
}

int MathUtils::RandomWeightedValue(const std::vector<int>& weightables) {
    const int i = PickIndex(weightables, "RandomWeightedValue");
    return i < 0 ? 0 : weightables[static_cast<std::size_t>(i)];
}

float MathUtils::RandomWeightedRange(const std::vector<WeightDistribution>& distribution) {
    if (distribution.empty()) {
        engine::Log::Error("RandomWeightedRange: the list is empty");
        return 0.f;
    }
    std::vector<double> weights;
    double total = 0.0;
    for (const auto& d : distribution) {
        weights.push_back(d.Weight());
        if (d.Weight() > 0.f)
            total += d.Weight();
    }
    const auto& chosen = distribution[static_cast<std::size_t>(WeightedPick(weights, total, false))];
    return engine::Random::Range(chosen.Min(), chosen.Max());
}

// Points -----------------------------------------------------------------------------------

engine::Vec3 MathUtils::RandomPointInBound2D(const ::Rook::Maths::Bound2D& bound) {
    return RandomPointInBound2D(bound, 0.f, 0.f, 0.f, 0.f);
}

engine::Vec3 MathUtils::RandomPointInBound2D(const ::Rook::Maths::Bound2D& bound, float offsetXLow,
                                             float offsetXHigh, float offsetYLow,
                                             float offsetYHigh) {
    const float x = engine::Random::Range(bound.XLow + offsetXLow, bound.XHigh + offsetXHigh);
    const float y = engine::Random::Range(bound.YLow + offsetYLow, bound.YHigh + offsetYHigh);
    return {x, y, 0.f};
}

engine::Vec3 MathUtils::Bound2D(engine::Vec3 vec, const ::Rook::Maths::Bound2D& bound,
                                float offsetXLow, float offsetXHigh, float offsetYLow,
                                float offsetYHigh) {
    auto clamp = [](float v, float lo, float hi) {
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
        return v;
    };
    vec.x = clamp(vec.x, bound.XLow + offsetXLow, bound.XHigh + offsetXHigh);
    vec.y = clamp(vec.y, bound.YLow + offsetYLow, bound.YHigh + offsetYHigh);
    return vec;
}

engine::Vec2 MathUtils::RandomInsideCircle(engine::Vec2 center, float radius) {
    return RandomInsideCircle(center, 0.01f, radius);
}

engine::Vec2 MathUtils::RandomInsideCircle(engine::Vec2 center, float innerRadius,
                                           float outerRadius) {
    const float distance = engine::Random::Range(std::max(innerRadius, 0.01f), outerRadius);
    const float angle = engine::Random::value() * 2.f * engine::kPi;
    return center + engine::Vec2{distance * std::cos(angle), distance * std::sin(angle)};
}

engine::Vec3 MathUtils::AddNoiseDirectionVector(engine::Vec3 v, engine::Vec3 axis, float angle) {
    return engine::Quaternion::AngleAxis(angle, axis) * v;
}

float MathUtils::RandomStep(float min, float max, float step) {
    if (min > max) {
        engine::Log::Error("Min cannot be greater than max");
        return min;
    }
    if (!(step > 0.f)) {
        engine::Log::Error("RandomStep: the step must be greater than 0");
        return min;
    }
    const double steps = std::floor((static_cast<double>(max) - min) / step);
    if (!std::isfinite(steps)) {
        engine::Log::Error("RandomStep: the range is not finite");
        return min;
    }
    const int k = steps >= std::numeric_limits<int>::max() - 1
                      ? engine::Random::Range(0, std::numeric_limits<int>::max())
                      : engine::Random::Range(0, static_cast<int>(steps) + 1);
    return min + static_cast<float>(k) * step;
}

// Numbers ----------------------------------------------------------------------------------

std::string MathUtils::ToRomanNumber(int number) {
    std::string roman;
    const auto& values = digitsValues();
    const auto& digits = romanDigits();
    while (number > 0) {
        std::size_t i = values.size();
        while (values[--i] > number) {
        }
        number -= values[i];
        roman += digits[i];
    }
    return roman;
}

std::vector<engine::Vec3> MathUtils::GetPositionsInCircle(engine::Vec3 center, float radius,
                                                          int length) {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < length; ++i) {
        const double angle = static_cast<double>(i) * 360.0 / length * 3.14159265358979323846 / 180.0;
        points.push_back({center.x + radius * static_cast<float>(std::cos(angle)),
                          center.y + radius * static_cast<float>(std::sin(angle)), center.z});
    }
    return points;
}

int MathUtils::GreatestCommonDivisor(int a, int b) {
    // In 64 bits: the lowest int divided by -1 overflows 32.
    std::int64_t x = a, y = b;
    while (y != 0) {
        const std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return static_cast<int>(x);
}

double MathUtils::RoundUp(double value, int rightDecimalPoints) {
    if (rightDecimalPoints < 0 || rightDecimalPoints > 9) {
        engine::Log::ErrorFormat("RoundUp: {} decimal places is outside 0 to 9", rightDecimalPoints);
        return value;
    }
    std::int64_t p = 1;
    for (int i = 0; i < rightDecimalPoints; ++i)
        p *= 10;
    return std::ceil(value / static_cast<double>(p)) * static_cast<double>(p);
}

int MathUtils::GetNumberOfDigits(double d) {
    if (!std::isfinite(d)) {
        engine::Log::Error("GetNumberOfDigits: the number is not finite");
        return 0;
    }
    const double a = std::fabs(d);
    if (a < 1.0)
        return 0;
    return static_cast<int>(std::floor(std::log10(a) + 1.0));
}

bool MathUtils::RollChance(float value, float min, float max) {
    return engine::Random::Range(min, max) < value;
}

}  // namespace Rook::Maths

// Vector3Extension ---------------------------------------------------------------------------

namespace Rook {

double RoundToDecimals(double value, int digits, MidpointRounding rounding) {
    double scale = 1.0;
    for (int i = 0; i < digits; ++i)
        scale *= 10.0;
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    const double r = rounding == MidpointRounding::ToEven ? std::nearbyint(scaled) : std::round(scaled);
    return r / scale;
}

namespace {
bool DigitsOk(int digit) {
    if (digit >= 0 && digit <= 15)
        return true;
    engine::Log::ErrorFormat("Round: {} decimals is outside 0 to 15", digit);
    return false;
}
float RoundF(float v, int digit, MidpointRounding rounding) {
    return static_cast<float>(RoundToDecimals(v, digit, rounding));
}
}  // namespace

bool Vector3Extension::Compare(engine::Vec3 a, engine::Vec3 b, double epsilon) {
    return static_cast<double>((a - b).sqrMagnitude()) <= epsilon;
}

engine::Vec3 Vector3Extension::RandomInBound2D(engine::Vec3 v, const Maths::Bound2D& bound) {
    const float x = engine::Random::Range(bound.XLow, bound.XHigh);
    const float y = engine::Random::Range(bound.YLow, bound.YHigh);
    return {x, y, v.z};
}

bool Vector3Extension::InsideCircle(engine::Vec3 v, engine::Vec3 center, float radius) {
    return (v - center).sqrMagnitude() <= radius * radius;
}

engine::Vec3 Vector3Extension::Round(engine::Vec3 v, int digit, MidpointRounding rounding) {
    if (!DigitsOk(digit))
        return v;
    return {RoundF(v.x, digit, rounding), RoundF(v.y, digit, rounding), RoundF(v.z, digit, rounding)};
}

engine::Vec2 Vector3Extension::Round(engine::Vec2 v, int digit, MidpointRounding rounding) {
    if (!DigitsOk(digit))
        return v;
    return {RoundF(v.x, digit, rounding), RoundF(v.y, digit, rounding)};
}

}  // namespace Rook
