#pragma once
// Easing curves: a map from the normalised time t in [0, 1] of a tween to its progress, with
// progress(0) = 0 and progress(1) = 1 for every curve. Back and Elastic leave [0, 1] on the way.
//
// Parameters: Back takes an overshoot (1.70158 by default); Elastic an amplitude (at least 1;
// 1 by default) and a period (0.3 by default, 0.45 for InOutElastic); the Flash curves a number
// of flashes, the times the value arrives at the end (3 by default, at least 1): in between it
// falls back to the start, linearly. Flash keeps full-depth flashes, InFlash starts with shallow
// ones that deepen, OutFlash starts deep and settles, InOutFlash deepens to the middle and
// settles after it. A parameter left unset (NaN, or <= 0 for a period) takes its default.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Unset,  // the library's default ease (Tweens::defaultEase(), OutQuad unless changed)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// The curve's parameters; NaN means "the curve's default".
struct EaseParams {
    float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN();
    float period = std::numeric_limits<float>::quiet_NaN();
};

// Progress at normalised time t (clamped to [0, 1]; NaN counts as 0). Ease::Unset evaluates the
// library default, OutQuad.
float EaseProgress(Ease ease, float t, EaseParams params = {});

// Names as written in data ("Linear", "OutQuad", ...); Unset is "Unset".
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
