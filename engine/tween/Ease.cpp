/*
 * Computes easing curves with plain functions that keep no state. EaseProgress clamps the time,
 * then switches to a helper or an inline formula, and the formulas count on that clamp. Curve
 * parameters may arrive as NaN and get their defaults just before use. The two name functions
 * share one table indexed by the enum's value, so the enum and the table have to change together.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

float Param(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

float Power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float InPow(float t, int n) {
    return Power(t, n);
}
float OutPow(float t, int n) {
    // The In curve turned by half a turn: with n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1.f - Power(1.f - t, n);
}
float InOutPow(float t, int n) {
    // Both halves are power curves at half scale and reach 0.5 at t = 0.5, so the switch makes no
    // jump.
    if (t < 0.5f)
        return 0.5f * Power(2.f * t, n);
    return 1.f - 0.5f * Power(2.f - 2.f * t, n);
}

float OutBounce(float t) {
    // k is d squared, so the first parabola reaches 1 at t = 1 / d. The later arcs are the same
    // parabola moved to their own lowest points: the second is at 0.75 at 1.5 / d and back at 1 at
    // 2 / d, since k * (0.5 / d) * (0.5 / d) = 0.25. Changing one constant alone breaks these
    // joins.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return k * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Elastic: a sine of the given period under an exponential envelope.
struct Elastic {
    float amplitude;
    float period;
    float shift;
};
// The shift is chosen so that amplitude * sin(shift * 2 pi / period) = 1, which makes OutElastic
// start at 0 and InElastic end at 1. An amplitude between 0 and 1 has no such angle, as asin takes
// nothing above 1, so it is raised to 1, where the shift is a quarter period: 0.075 for a period
// of 0.3.
Elastic MakeElastic(EaseParams p, float defaultPeriod) {
    Elastic e{};
    e.amplitude = Param(p.overshootOrAmplitude, 1.f);
    e.period = std::isnan(p.period) || p.period <= 0.f ? defaultPeriod : p.period;
    if (e.amplitude < 1.f) {
        e.amplitude = 1.f;
        e.shift = e.period / 4.f;
    } else {
        e.shift = e.period / kTwoPi * std::asin(1.f / e.amplitude);
    }
    return e;
}
float InElastic(float t, const Elastic& e) {
    // The envelope is still 2^-10 at the far end, not 0, so both ends are returned outright.
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    float u = t - 1.f;
    return -(e.amplitude * std::exp2(10.f * u) * std::sin((u - e.shift) * kTwoPi / e.period));
}
float OutElastic(float t, const Elastic& e) {
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    return e.amplitude * std::exp2(-10.f * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1.f;
}
float InOutElastic(float t, const Elastic& e) {
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    // u runs from -1 to 1, and at u = 0 both branches come to 0.5.
    float u = 2.f * t - 1.f;
    float wave = std::sin((u - e.shift) * kTwoPi / e.period);
    if (u < 0.f)
        return -0.5f * e.amplitude * std::exp2(10.f * u) * wave;
    return 0.5f * e.amplitude * std::exp2(-10.f * u) * wave + 1.f;
}

// Back: a cubic that dips below the start (In) or overshoots the end (Out) by `s`.
float InBack(float t, float s) {
    // Negative while t < s / (s + 1), which is about 0.63 for s = 1.70158.
    return t * t * ((s + 1.f) * t - s);
}
float OutBack(float t, float s) {
    float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}
float InOutBack(float t, float s) {
    float k = s * 1.525f;
    if (t < 0.5f) {
        float u = 2.f * t;
        return 0.5f * u * u * ((k + 1.f) * u - k);
    }
    float u = 2.f * t - 2.f;
    return 0.5f * (u * u * ((k + 1.f) * u + k) + 2.f);
}

// Flash: a triangle wave of 2n - 1 linear strokes (n arrivals at the end) between a low and a
// high line; both lines run from 0 to 1 or stay put, so the curve starts at 0 and ends at 1.
float Triangle(float t, int strokes) {
    // With 5 strokes, t = 0.3 gives s = 1.5: stroke 1 is odd and falls, and half way down it the
    // result is 0.5.
    float s = t * static_cast<float>(strokes);
    float k = std::floor(s);
    float f = s - k;
    if (k >= static_cast<float>(strokes))
        return 1.f;
    return static_cast<long long>(k) % 2 == 0 ? f : 1.f - f;
}
float FlashCurve(Ease ease, float t, EaseParams p) {
    float count = Param(p.overshootOrAmplitude, 3.f);
    // Clamped before the cast, since converting a float outside int's range is undefined. The
    // default of 3 arrivals makes 5 strokes: up, down, up, down, up.
    int arrivals = static_cast<int>(std::clamp(std::round(count), 1.f, 1000.f));
    float wave = Triangle(t, 2 * arrivals - 1);
    float low = 0.f;
    float high = 1.f;
    switch (ease) {
        case Ease::InFlash:
            high = t * t;
            break;
        case Ease::OutFlash:
            low = 1.f - (1.f - t) * (1.f - t);
            break;
        case Ease::InOutFlash:
            // At t = 0.5 the lines are at 0 and 1 from both sides, so the depth does not jump when
            // the curve changes from raising the high line to raising the low one.
            if (t < 0.5f) {
                float u = 2.f * t;
                high = u * u;
            } else {
                float u = 2.f - 2.f * t;
                low = 1.f - u * u;
            }
            break;
        default:
            break;
    }
    return low + (high - low) * wave;
}

}  // namespace

float EaseProgress(Ease ease, float t, EaseParams p) {
    // Besides landing a late step on the end, the clamp keeps the square roots of the Circ curves
    // away from negative arguments.
    if (std::isnan(t) || t <= 0.f)
        t = 0.f;
    if (t >= 1.f)
        t = 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(t * kPiF));
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::Unset:
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // exp2(-10) is about 0.001, so the start needs its own answer.
            return t <= 0.f ? 0.f : std::exp2(10.f * (t - 1.f));
        case Ease::OutExpo:
            return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t <= 0.f || t >= 1.f)
                return t;
            if (t < 0.5f)
                return 0.5f * std::exp2(20.f * t - 10.f);
            return 1.f - 0.5f * std::exp2(10.f - 20.f * t);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            if (t < 0.5f)
                return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
            return 0.5f * (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f);
        case Ease::InElastic:
            return InElastic(t, MakeElastic(p, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, MakeElastic(p, 0.3f));
        case Ease::InOutElastic:
            return InOutElastic(t, MakeElastic(p, 0.45f));
        case Ease::InBack:
            return InBack(t, Param(p.overshootOrAmplitude, 1.70158f));
        case Ease::OutBack:
            return OutBack(t, Param(p.overshootOrAmplitude, 1.70158f));
        case Ease::InOutBack:
            return InOutBack(t, Param(p.overshootOrAmplitude, 1.70158f));
        case Ease::InBounce:
            // The bounce is written once, in its Out form. In plays it backwards and upside down,
            // and InOut joins the two at half scale.
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f)
                return 0.5f * (1.f - OutBounce(1.f - 2.f * t));
            return 0.5f * (1.f + OutBounce(2.f * t - 1.f));
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashCurve(ease, t, p);
    }
    // Reached for a value outside the enumerators, which then eases linearly.
    return t;
}

namespace {
// Entry i names the enumerator with value i. A swapped pair still compiles, and EaseName and
// ParseEase would then agree with each other on the wrong name.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};
}  // namespace

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge index here, so the range check below catches it too.
    auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

// Compares whole names, case included: "outquad" gives nullopt, while "Unset" gives Ease::Unset.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace engine
