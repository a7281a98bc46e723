// Easing curves: known values of each family, the ends every curve must meet, and the shapes
// that set the families apart (overshoot, bounce, flashes).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// One row of the table: a curve, a time as a fraction of the tween's length, and the progress
// expected there.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValueTest : public ::testing::TestWithParam<EaseCase> {};

// Value-parameterized tests are numbered by default, not named, so the message adds the curve and
// the time to a failure.
TEST_P(EaseValueTest, MatchesTheFormula) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(EaseProgress(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

// An Out row mirrors its In row, Out(t) = 1 - In(1 - t): InBack dips to -0.0876975 at 0.5 and
// OutBack rises to 1.0876975. InOut at 0.25 is mostly half of In at 0.5, as with InQuad 0.25 and
// InOutQuad 0.125. The InOut forms of Back and Elastic break that rule, so their numbers can't be
// derived from the In rows.
INSTANTIATE_TEST_SUITE_P(
    Families, EaseValueTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
        EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
        EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuart, 0.25f, 0.03125f},
        EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
        EaseCase{Ease::InOutQuint, 0.75f, 0.984375f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
        EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
        EaseCase{Ease::InCirc, 0.5f, 0.1339746f}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
        EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f}, EaseCase{Ease::InElastic, 0.5f, -0.015625f},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
        EaseCase{Ease::InOutElastic, 0.25f, 0.0119694f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
        EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
        // Three arrivals: up, back, up, back, up in five equal strokes.
        EaseCase{Ease::Flash, 0.1f, 0.5f}, EaseCase{Ease::Flash, 0.2f, 1.f},
        EaseCase{Ease::Flash, 0.4f, 0.f}, EaseCase{Ease::InFlash, 0.2f, 0.04f},
        EaseCase{Ease::OutFlash, 0.4f, 0.64f}, EaseCase{Ease::InOutFlash, 0.2f, 0.16f},
        // Unset is the library default, OutQuad.
        EaseCase{Ease::Unset, 0.5f, 0.75f}));

// The cast from int needs the enumerators to run from 0 without gaps; a curve added below
// kEaseCount is then covered without touching this test.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_NEAR(EaseProgress(ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseProgress(ease, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(EaseProgress(ease, -3.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseProgress(ease, 7.f), 1.f, 1e-6f);
        // NaN compares false with everything, so a clamp of plain comparisons could let it through
        // into the value. It has to count as the start.
        EXPECT_NEAR(EaseProgress(ease, std::nanf("")), 0.f, 1e-6f);
    }
}

TEST(EaseTest, ShapesOfTheFamilies) {
    // Each extreme starts where a curve without the shape would leave it: if InElastic never went
    // below zero, elasticMin would stay 0 and miss the -0.01 bound.
    float backMax = 0.f, elasticMin = 0.f, bounceMin = 1.f, bounceMax = 0.f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.f;
        backMax = std::max(backMax, EaseProgress(Ease::OutBack, t));
        elasticMin = std::min(elasticMin, EaseProgress(Ease::InElastic, t));
        for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            bounceMin = std::min(bounceMin, EaseProgress(e, t));
            bounceMax = std::max(bounceMax, EaseProgress(e, t));
        }
        // The power families rise steadily.
        for (Ease e : {Ease::InQuad, Ease::OutCubic, Ease::InOutQuint, Ease::OutExpo}) {
            // At i = 1 the earlier sample is time 0. Equality is allowed because neighbouring
            // samples may round to the same float.
            EXPECT_GE(EaseProgress(e, t), EaseProgress(e, t - 0.01f)) << EaseName(e);
        }
    }
    // The bounds sit inside values the table already fixes at t = 0.5: 1.0877 for OutBack and
    // -0.0156 for InElastic.
    EXPECT_GT(backMax, 1.05f);
    EXPECT_LT(elasticMin, -0.01f);
    EXPECT_GE(bounceMin, 0.f);
    EXPECT_LE(bounceMax, 1.f);
}

TEST(EaseTest, ParametersChangeTheCurve) {
    // A larger overshoot goes further past the end.
    EXPECT_GT(EaseProgress(Ease::OutBack, 0.5f, {3.f, std::nanf("")}),
              EaseProgress(Ease::OutBack, 0.5f));
    // A single arrival is a straight line; five flash back four times.
    EXPECT_NEAR(EaseProgress(Ease::Flash, 0.3f, {1.f, std::nanf("")}), 0.3f, 1e-6f);
    // Five arrivals make five strokes up and four back, nine in all, so 1/9 is the top of the
    // first stroke.
    EXPECT_NEAR(EaseProgress(Ease::Flash, 1.f / 9.f, {5.f, std::nanf("")}), 1.f, 1e-5f);
    // A stronger amplitude swings the elastic wider.
    EXPECT_GT(std::abs(EaseProgress(Ease::OutElastic, 0.1f, {2.f, 0.3f}) - 1.f),
              std::abs(EaseProgress(Ease::OutElastic, 0.1f) - 1.f));
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // ParseEase returns an optional, and an empty one never equals a curve, so a name that
        // fails to parse fails here too. Two curves sharing a name would also be caught.
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    // Matching is case-sensitive, and an unknown name gives an empty result, not a default curve.
    EXPECT_FALSE(ParseEase("outquad").has_value());
}

}  // namespace
