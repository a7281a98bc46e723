// The splash screen as it is drawn: the boot scene's bar, laid out from its anchors under the
// splash's own canvas, filling from the left by the loading progress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/ui/RectLayout.h"
#include "tests/game/startup_fixture.h"
#include "tests/support/RenderScene.h"

namespace game_test {
namespace {

// 180x320 has the ratio 9:16. The pixel positions below all come from these two numbers, so the
// screen and the picture must both have this size.
constexpr int kWidth = 180;
constexpr int kHeight = 320;

// Plain ints, so that the difference of two channels can go below zero.
struct Rgb {
    int r, g, b;
};
// The colours the splash is drawn with. They repeat what the content holds, so a new colour there
// needs the same change here.
constexpr Rgb kBackground{0x3B, 0x2A, 0x6B};
constexpr Rgb kBar{0x1E, 0x14, 0x40};
constexpr Rgb kFill{0xFF, 0xC9, 0x3C};

// The bar's box as the boot scene's anchors give it, in screen fractions from the lower left.
constexpr float kBarLeft = 0.15f, kBarRight = 0.85f, kBarBottom = 0.2f, kBarTop = 0.235f;

// Adds a small screen and pixel reading to the start-up fixture.
class SplashImageTest : public GameStartupTest {
  protected:
    void SetUp() override {
        GameStartupTest::SetUp();
        // Set after the base has made the engine and before ShowSplash boots, so the splash is
        // laid out for this size from the start.
        engine::Screen::SetSize(kWidth, kHeight);
    }

    // The splash shown, past its fade-in.
    Game::SplashView& ShowSplash() {
        Boot(false);
        StepUntilInitialized();
        // One second of frames, so that the colours are read at full strength and not half faded
        // in.
        Step(60);
        auto presenter = engine::GameObject::FindObjectOfType<Game::BootPresenter>();
        EXPECT_TRUE(presenter && presenter->Splash() && presenter->Splash()->View());
        return *presenter->Splash()->View();
    }

    // A pixel of the picture, x from the left and y from the bottom in screen fractions.
    Rgb At(const std::vector<std::uint8_t>& px, float fx, float fy) const {
        // The middle, 0.5, is column 90. The clamp keeps the fraction 1 inside the picture: 180
        // becomes 179.
        const int x = std::clamp(static_cast<int>(fx * kWidth), 0, kWidth - 1);
        // Rows are stored from the top, so y is turned round: 0.2175 * 320 is 69 after cutting,
        // and 319 - 69 gives row 250.
        const int y = std::clamp(kHeight - 1 - static_cast<int>(fy * kHeight), 0, kHeight - 1);
        // Four bytes a pixel; the fourth is left out of the comparison.
        const std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

::testing::AssertionResult Near(const char*, const char*, const char*,
                                const std::string& where, Rgb got, Rgb want) {
    // Each channel may be off by up to 8. The bar and the background differ by at least 22 in
    // every channel, so the tolerance cannot mix them up.
    if (std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
        std::abs(got.b - want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << where << ": got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
           << want.r << ", " << want.g << ", " << want.b << ")";
}

TEST_F(SplashImageTest, TheBarSitsOnItsAnchorsAndItsFillCoversItExactly) {
    auto& splash = ShowSplash();
    // The fill is a child of the bar, so the bar is found as its parent.
    auto* bar = splash.loadingImage->transform().parent();
    ASSERT_NE(bar, nullptr);
    const auto barBox = engine::RectLayout::ScreenBounds(*bar);
    const auto fillBox = engine::RectLayout::ScreenBounds(splash.loadingImage->transform());
    // Both bounds are optional and are read through below, so the test has to stop here if one is
    // absent.
    ASSERT_TRUE(barBox && fillBox);
    // In pixels the bar reaches from 27 to 153 across and from 64 to 75.2 upwards.
    EXPECT_NEAR(barBox->xMin(), kBarLeft * kWidth, 0.5f);
    EXPECT_NEAR(barBox->xMax(), kBarRight * kWidth, 0.5f);
    EXPECT_NEAR(barBox->yMin(), kBarBottom * kHeight, 0.5f);
    EXPECT_NEAR(barBox->yMax(), kBarTop * kHeight, 0.5f);
    EXPECT_NEAR(fillBox->xMin(), barBox->xMin(), 0.5f);
    EXPECT_NEAR(fillBox->xMax(), barBox->xMax(), 0.5f);
    EXPECT_NEAR(fillBox->yMin(), barBox->yMin(), 0.5f);
    EXPECT_NEAR(fillBox->yMax(), barBox->yMax(), 0.5f);
}

TEST_F(SplashImageTest, TheBarFillsFromTheLeftByTheProgressAndNothingSpillsAroundIt) {
    auto& splash = ShowSplash();
    const float midY = (kBarBottom + kBarTop) * 0.5f;
    const float barWidth = kBarRight - kBarLeft;
    // Samples are taken this far from an edge, so that a blended edge pixel is never the one
    // compared.
    const float step = 3.f / kWidth;  // three pixels
    // At 0.6 the fill ends at 0.15 + 0.7 * 0.6 = 0.57, near pixel 102.6, so columns 99 and 105 are
    // compared. At 0.86 it ends near 135.4, still well before the bar's end at 153.
    for (float progress : {0.f, 0.6f, 0.86f, 1.f}) {
        SCOPED_TRACE(::testing::Message() << "progress " << progress);
        // No frame is stepped between this and the drawing, so the picture shows exactly this
        // value.
        splash.SetLoadingPercentage(progress);
        const auto px = trickbox::testing::DrawSoftware();
        const float end = kBarLeft + barWidth * progress;
        // At 0 there is no fill, and a sample just before its end would fall outside the bar.
        if (progress > 0.f) {
            EXPECT_PRED_FORMAT3(Near, "start of the bar", At(px, kBarLeft + step, midY), kFill);
            EXPECT_PRED_FORMAT3(Near, "end of the fill", At(px, end - step, midY), kFill);
        }
        // At 1 the fill ends with the bar, and the sample past it would already be background.
        if (progress < 1.f) {
            EXPECT_PRED_FORMAT3(Near, "past the fill", At(px, end + step, midY), kBar);
            EXPECT_PRED_FORMAT3(Near, "end of the bar", At(px, kBarRight - step, midY), kBar);
        }
        EXPECT_PRED_FORMAT3(Near, "left of the bar", At(px, kBarLeft - step, midY), kBackground);
        EXPECT_PRED_FORMAT3(Near, "right of the bar", At(px, kBarRight + step, midY), kBackground);
        // A column inside the fill whenever there is one, so a fill that is too high would show
        // four pixels above or below the bar.
        const float filledX = kBarLeft + step;
        EXPECT_PRED_FORMAT3(Near, "above the bar", At(px, filledX, kBarTop + 4.f / kHeight),
                            kBackground);
        EXPECT_PRED_FORMAT3(Near, "below the bar", At(px, filledX, kBarBottom - 4.f / kHeight),
                            kBackground);
    }
}

}  // namespace
}  // namespace game_test
