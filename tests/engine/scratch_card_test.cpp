// The scratch-off surface: the erased share computed exactly on the CPU mask, strokes without
// gaps from injected touches, transparent pixels left out of the count, restore and reset, and
// the picture drawn from the mask (written as a PNG next to the test's binary).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/scratch/ScratchCard.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::ScratchCard;
using engine::Touch;
using engine::Vec2;

namespace {

std::shared_ptr<engine::Texture> Solid(int w, int h, std::uint8_t alpha = 255) {
    auto t = std::make_shared<engine::Texture>();
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<std::size_t>(w * h * 4), alpha);
    return t;
}

class ScratchCardTest : public trickbox::testing::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        // Pixel (x, y) is world ((x - 500) / 100, (y - 500) / 100).
        engine::Screen::SetSize(1000, 1000);
        auto cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        // A 1 x 1 world-unit red square of 100 x 100 pixels centred on the origin.
        auto go = GameObject::Create("card");
        go->SetActive(false);
        card = go->AddComponent<ScratchCard>();
        card->mainCamera = camera;
        card->surface = Ref<engine::Transform>(&go->transform());
        go->SetActive(true);
        auto sprite = std::make_shared<engine::Sprite>();
        engine::VectorShape square;
        square.size = {1.f, 1.f};
        square.color = engine::Color::red();
        sprite->SetShape(square, {0.5f, 0.5f});
        card->SetSurfaceSprite(sprite);
        card->SetBrushTexture(Solid(10, 10));
    }
    static Vec2 Pixel(float wx, float wy) { return {wx * 100.f + 500.f, wy * 100.f + 500.f}; }

    Ref<engine::Camera> camera;
    Ref<ScratchCard> card;
};

TEST_F(ScratchCardTest, StampsAreCountedExactlyAndClippedAtTheEdges) {
    ASSERT_EQ(card->maskWidth(), 100);
    ASSERT_EQ(card->maskHeight(), 100);
    EXPECT_EQ(card->Progress(), 0.f);
    card->StampAt({50, 50});
    EXPECT_EQ(card->scratchedCells(), 100);
    EXPECT_FLOAT_EQ(card->Progress(), 0.01f);
    card->StampAt({50, 50});  // the same cells again: nothing more
    EXPECT_EQ(card->scratchedCells(), 100);
    card->StampAt({0, 0});  // a quarter of the brush lies on the mask
    EXPECT_EQ(card->scratchedCells(), 125);
    card->StampAt({-50, 50});  // wholly outside
    card->StampAt({NAN, 3});
    EXPECT_EQ(card->scratchedCells(), 125);

    card->brushScale = {2.f, 0.5f};  // 20 x 5 cells
    card->StampAt({20, 80});
    EXPECT_EQ(card->scratchedCells(), 225);

    card->mode = engine::ScratchMode::Restore;
    card->StampAt({20, 80});
    EXPECT_EQ(card->scratchedCells(), 125);
    card->ResetScratchTexture();
    EXPECT_EQ(card->Progress(), 0.f);
    card->ClearMask();
    EXPECT_EQ(card->Progress(), 1.f);
}

TEST_F(ScratchCardTest, AFingerStrokeScratchesABandWithoutGaps) {
    // One sample per frame, 0.2 world units (20 cells) apart: twice the brush's width.
    Touch::Inject(0, Pixel(-0.4f, 0.f), true);
    for (float x : {-0.2f, 0.f, 0.2f, 0.4f})
        Touch::Inject(0, Pixel(x, 0.f), true);
    Touch::Inject(0, Pixel(0.4f, 0.f), false);
    Step(6);
    // Cells 5..94 across, 45..54 up.
    EXPECT_EQ(card->scratchedCells(), 90 * 10);
    for (int x = 5; x < 95; ++x) {
        ASSERT_EQ(card->MaskAt(x, 50), 0) << x;
        ASSERT_EQ(card->MaskAt(x, 44), 255) << x;
    }
    EXPECT_EQ(card->MaskAt(4, 50), 255);

    // A second finger starts its own stroke: no segment joins it to the first.
    Touch::Inject(1, Pixel(0.f, 0.3f), true);
    Touch::Inject(1, Pixel(0.f, 0.3f), false);
    Step(3);
    EXPECT_EQ(card->scratchedCells(), 900 + 100);

    card->inputEnabled = false;
    Touch::Inject(0, Pixel(0.f, -0.3f), true);
    Touch::Inject(0, Pixel(0.f, -0.3f), false);
    Step(3);
    EXPECT_EQ(card->scratchedCells(), 1000);
}

TEST_F(ScratchCardTest, TransparentPixelsCountOnlyWhenAsked) {
    // A 100 x 100 image whose left half is transparent.
    auto tex = Solid(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            tex->rgba[static_cast<std::size_t>((y * 100 + x) * 4 + 3)] = 0;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetImage(tex, {0, 0, 100, 100}, {0.5f, 0.5f}, 100.f);
    for (bool opaqueOnly : {false, true}) {
        SCOPED_TRACE(opaqueOnly);
        card->countOpaqueOnly = opaqueOnly;
        card->SetSurfaceSprite(sprite);
        card->brushScale = {5.f, 10.f};  // 50 x 100: the whole right half
        card->StampAt({75, 50});
        EXPECT_FLOAT_EQ(card->Progress(), opaqueOnly ? 1.f : 0.5f);
    }
}

TEST_F(ScratchCardTest, ThePictureDrawnFromTheMaskIsClearWhereTheFingerWent) {
    // A diagonal stroke from the lower left to the upper right.
    for (int i = 0; i <= 8; ++i) {
        const float t = -0.4f + 0.1f * static_cast<float>(i);
        Touch::Inject(0, Pixel(t, t), true);
    }
    Touch::Inject(0, Pixel(0.4f, 0.4f), false);
    Step(11);
    const engine::Texture picture = card->MaskedTexture();
    ASSERT_EQ(picture.width, 100);
    const auto path = std::filesystem::current_path() / "scratch_card_stroke.png";
    ASSERT_NE(stbi_write_png(path.string().c_str(), picture.width, picture.height, 4,
                             picture.rgba.data(), picture.width * 4),
              0);
    // Rows of the picture run from the top: mask cell (x, y) is picture row 99 - y.
    auto alpha = [&](int x, int y) {
        return picture.rgba[static_cast<std::size_t>(((99 - y) * 100 + x) * 4 + 3)];
    };
    auto red = [&](int x, int y) {
        return picture.rgba[static_cast<std::size_t>(((99 - y) * 100 + x) * 4)];
    };
    for (int d = 10; d < 90; ++d)
        EXPECT_EQ(alpha(d, d), 0) << d;  // along the stroke
    EXPECT_EQ(alpha(90, 10), 255);       // the far corners stay covered
    EXPECT_EQ(alpha(10, 90), 255);
    EXPECT_EQ(red(10, 90), 255);
}

}  // namespace
