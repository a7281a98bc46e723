// Screen fitting: reduced ratios, the sizes and offsets chosen by ratio, the canvas reference
// size, the camera fit's numbers and anchors; the splash bar, the rating levels and the
// message names.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "framework/messaging/Messenger.h"
#include "game/boot/BootScene.h"
#include "game/core/ConfigKey.h"
#include "game/core/EventKey.h"
#include "game/screen/ScreenFitting.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Game::AspectRatio;

// The tests change the screen size and the message listeners, which outlive a single test, so both
// are put back after each one.
class ScreenFittingTest : public trickbox::testing::EngineTest {
  protected:
    void TearDown() override {
        // The engine goes first, so that its objects are gone before the screen size and the
        // listeners they may use are reset.
        engine_.reset();
        engine::Screen::Reset();
        // Listeners left behind would reach into a finished test: the PlayLevel one below holds a
        // reference to a local counter.
        Rook::EventSystem::Messenger::Cleanup(true);
        EngineTest::TearDown();
    }
};

TEST_F(ScreenFittingTest, RatiosAndWhatTheyChoose) {
    // Every field gets its own number, so the number that comes back tells which field was chosen.
    Game::CameraUnitAspectRatio sizes;
    sizes.sizeDefault = 1;
    sizes.size21_9 = 2;
    sizes.size20_9 = 3;
    sizes.size18_9 = 4;
    sizes.size16_9 = 5;
    sizes.size4_3 = 6;
    // Ratios are fully reduced: 1080x2400 divides by 120 to 9:20, and 1080x2160 by 1080 to 1:2. As
    // 1:2 and 3:7 these tall screens get the default unit size. Turning the screen matters: 9:20
    // takes the 20:9 size, but 20:9 takes the 18:9 size and offset, and 16:9 takes the default
    // size with the offset 30. Only 3:4 and 4:3 change the canvas from 1080x1920.
    const struct {
        int w, h;
        std::pair<int, int> ratio;
        float unitSize;
        float offset;  // CameraRatioOffset with 21:9 -> 10, 18:9 -> 20, 16:9 -> 30, 4:3 -> 40
        engine::Vec2 canvas;
    } cases[] = {
        {1080, 1920, {9, 16}, 5, 0, {1080, 1920}},
        {1080, 2400, {9, 20}, 3, 0, {1080, 1920}},
        {1080, 2160, {1, 2}, 1, 0, {1080, 1920}},
        {1080, 2520, {3, 7}, 1, 0, {1080, 1920}},
        {1536, 2048, {3, 4}, 6, 40, {1536, 2048}},
        {2048, 1536, {4, 3}, 6, 40, {2048, 1536}},
        {2400, 1080, {20, 9}, 4, 20, {1080, 1920}},
        {1920, 1080, {16, 9}, 1, 30, {1080, 1920}},
    };
    for (const auto& c : cases) {
        const auto ratio = AspectRatio::GetAspectRatio(c.w, c.h);
        EXPECT_EQ(ratio, c.ratio) << c.w << "x" << c.h;
        EXPECT_EQ(sizes.Select(ratio), c.unitSize) << c.w << "x" << c.h;
        EXPECT_EQ(Game::CameraRatioOffset::Select(ratio, 10, 20, 30, 40), c.offset)
            << c.w << "x" << c.h;
        const auto canvas = Game::CanvasAutoRatio::Select(ratio);
        EXPECT_EQ(canvas.x, c.canvas.x);
        EXPECT_EQ(canvas.y, c.canvas.y);
    }
}

TEST_F(ScreenFittingTest, ASizeWithoutARatioIsRefused) {
    // A zero on either side and a negative width are each refused, so the reduction never has to
    // work with them.
    for (const auto& [w, h] : {std::pair{0, 1920}, std::pair{1080, 0}, std::pair{-5, 10}}) {
        EXPECT_THROW(AspectRatio::GetAspectRatio(w, h), Game::ScreenSizeException);
    }
    EXPECT_TRUE(log_->Contains(engine::LogType::Error, "has no ratio"));
    // The third argument asks for the log line. The returned ratio is not needed, since the line
    // itself is checked.
    AspectRatio::GetAspectRatio(1080, 1920, true);
    EXPECT_TRUE(log_->Contains("Aspect ratio is 9:16 (Resolution: 1080x1920)"));
}

TEST_F(ScreenFittingTest, CameraFitNumbersAndAnchors) {
    // The fit reads the screen's ratio, so the size has to be set before ComputeResolution.
    engine::Screen::SetSize(1080, 1920);
    auto object = GameObject::Create("Camera");
    // Placed away from the origin, so that the corners show whether the camera's position is
    // added. Their z is 0 and not the camera's -10.
    object->transform().SetPosition({1.f, 2.f, -10.f});
    object->AddComponent<engine::Camera>();
    auto fit = object->AddComponent<Game::CameraFit>();
    EXPECT_EQ(Game::CameraFit::Instance(), fit.get());
    fit->UnitsSize = 12.f;
    fit->offsetUnit = 0.5f;
    // Height is 12 + 0.5 = 12.5 units and the orthographic size is half of that, 6.25. Width is
    // 12.5 * 9 / 16 = 7.03125, so the corners lie 3.515625 to either side of the camera. Changed
    // fields take effect only with this call, which is why it is repeated below.
    fit->ComputeResolution();
    auto camera = object->GetComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.25f);
    EXPECT_FLOAT_EQ(fit->Height(), 12.5f);
    EXPECT_FLOAT_EQ(fit->Width(), 7.03125f);
    EXPECT_FLOAT_EQ(fit->TopRight().x, 1.f + 3.515625f);
    EXPECT_FLOAT_EQ(fit->TopRight().y, 2.f + 6.25f);
    EXPECT_EQ(fit->TopRight().z, 0.f);
    EXPECT_FLOAT_EQ(fit->BottomLeft().x, 1.f - 3.515625f);

    // Now UnitsSize sets the width instead of the height: 10 units wide at 9:16 is about 17.78
    // high, which gives an orthographic size of about 8.89.
    fit->constraint = Game::Constraint::Landscape;
    fit->UnitsSize = 10.f;
    fit->offsetUnit = 0.f;
    fit->ComputeResolution();
    EXPECT_FLOAT_EQ(fit->Width(), 10.f);
    EXPECT_NEAR(camera->orthographicSize(), 10.f / (9.f / 16.f) / 2.f, 1e-4);

    // An anchor waits for the fit, moves once, and not again when already there.
    auto anchored = GameObject::Create("Anchored");
    auto anchor = anchored->AddComponent<Game::CameraAnchor>();
    anchor->anchorType = Game::AnchorType::TopRight;
    // Negative offsets move the object inwards from the top right corner, by half a unit each way.
    anchor->anchorOffset = {-0.5f, -0.5f, 0.f};
    Step(2);
    const Vec3 at = anchored->transform().position();
    EXPECT_FLOAT_EQ(at.x, fit->TopRight().x - 0.5f);
    EXPECT_FLOAT_EQ(at.y, fit->TopRight().y - 0.5f);
    // Two frames have passed but the position was written once, so an anchor that is already in
    // place leaves the transform alone.
    EXPECT_EQ(anchor->PositionWrites(), 1);
    anchor->UpdateAnchor();
    EXPECT_EQ(anchor->PositionWrites(), 1);
}

// With several systems the longest counts, neither the sum nor the object's own: 1 on the object
// and 2.5 on its child give 2.5. The designer's 0.75 holds only while there is no system at all.
TEST_F(ScreenFittingTest, ParticleDurationFromItsSystemsOrTheDesignersValue) {
    auto effect = GameObject::Create("Effect");
    auto destruct = effect->AddComponent<Game::ParticleAutoDestruct>();
    destruct->_duration = 0.75f;
    destruct->CalculateDuration();
    EXPECT_EQ(destruct->Duration(), 0.75f);  // no particle system: kept
    auto child = GameObject::Create("Sparks", &effect->transform());
    child->AddComponent<engine::ParticleSystem>()->duration = 2.5f;
    effect->AddComponent<engine::ParticleSystem>()->duration = 1.f;
    destruct->CalculateDuration();
    EXPECT_EQ(destruct->Duration(), 2.5f);
}

TEST_F(ScreenFittingTest, SplashBarIsClampedToFull) {
    auto object = GameObject::CreateUI("Splash");
    auto image = object->AddComponent<engine::Image>();
    auto view = object->AddComponent<Game::SplashView>();
    view->loadingImage = image;
    // Too much is cut to 1, a negative value to 0, and a value in between passes unchanged.
    for (const auto& [given, shown] :
         {std::pair{1.7f, 1.f}, std::pair{-0.2f, 0.f}, std::pair{0.4f, 0.4f}}) {
        view->SetLoadingPercentage(given);
        EXPECT_FLOAT_EQ(view->CurrentProgress(), shown) << given;
    }
}

TEST(LevelConfigTest, RatingLevelsAreTheCommaSeparatedItemsExactly) {
    Game::LevelConfig config;
    config.ParseConfig("5,15,25,35,45,55,65,75");
    EXPECT_TRUE(config.HasLevel("15"));
    // Items are compared whole: "1" is the beginning of "15" but not an item of its own.
    EXPECT_FALSE(config.HasLevel("1"));
    // Nothing is trimmed, so the blank after the comma stays part of the item and " b" is found
    // while "b" is not.
    config.ParseConfig("a, b,,A");
    EXPECT_TRUE(config.HasLevel(" b"));
    EXPECT_FALSE(config.HasLevel("b"));
    EXPECT_TRUE(config.HasLevel(""));
    EXPECT_FALSE(config.HasLevel("15"));  // replaced, not added to
    config.ParseConfig("");
    EXPECT_EQ(config.levels.size(), 1u);
    EXPECT_FALSE(config.HasLevel("5"));
}

TEST_F(ScreenFittingTest, MessagesWithArgumentsAreRefusedWithoutThem) {
    using Rook::EventSystem::Callback;
    using Rook::EventSystem::Messenger;
    int played = 0;
    // The listener's argument type becomes part of the message: only a broadcast with exactly one
    // std::int32_t fits it.
    Messenger::AddListener<std::int32_t>(Game::EventKey::PlayLevel,
                                         Callback<std::int32_t>([&](std::int32_t) { ++played; }));
    Messenger::Broadcast(Game::EventKey::PlayLevel, std::int32_t{3});
    EXPECT_EQ(played, 1);
    EXPECT_THROW(Messenger::Broadcast(Game::EventKey::PlayLevel), Messenger::BroadcastException);
    EXPECT_THROW(Messenger::Broadcast(Game::EventKey::PlayLevel, std::string("3")),
                 Messenger::BroadcastException);
    // Still 1, so neither of the two refused broadcasts reached the listener before it threw.
    EXPECT_EQ(played, 1);
    // Nobody listens to these three, and a broadcast without a listener must pass quietly.
    for (const char* unheard : {Game::EventKey::StopPlaying, Game::EventKey::GoToMap,
                                Game::EventKey::Rate}) {
        EXPECT_NO_THROW(Messenger::Broadcast(unheard));
    }
}

}  // namespace
