// Vector art: SVG sprites and SVG atlas images rasterized when they load, at the configured pixel
// scale, with straight (not premultiplied) colours.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetKinds.h"
#include "engine/content/ContentLoaders.h"
#include "engine/content/Sprite.h"
#include "tests/engine/content_fixture.h"

namespace {

using content_test::ContentTest;

class SvgSpriteTest : public ContentTest {
  protected:
    void TearDown() override {
        engine::content::SetVectorArtScale(1.f);
        ContentTest::TearDown();
    }
    static const unsigned char* Pixel(const engine::Texture& t, int x, int y) {
        return &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    }
};

TEST_F(SvgSpriteTest, RasterizesAtTheScaleAndKeepsItsWorldSize) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        engine::content::SetVectorArtScale(scale);
        auto sprite =
            std::dynamic_pointer_cast<engine::Sprite>(engine::content::AssetDatabase::LoadAddress("HalfRed"));
        ASSERT_NE(sprite, nullptr);
        const auto& texture = *sprite->texture();
        EXPECT_EQ(texture.width, static_cast<int>(40 * scale));
        EXPECT_EQ(texture.height, static_cast<int>(20 * scale));
        // Same size in world units at every scale.
        EXPECT_FLOAT_EQ(sprite->rect().width / sprite->pixelsPerUnit(), 0.4f);
        // Half-transparent red stays red: the colours are not premultiplied.
        const unsigned char* red = Pixel(texture, 2, 2);
        EXPECT_EQ(red[0], 255);
        EXPECT_EQ(red[1], 0);
        EXPECT_NEAR(red[3], 128, 1);
        const unsigned char* green = Pixel(texture, texture.width - 2, 2);
        EXPECT_EQ(green[1], 255);
        EXPECT_EQ(green[3], 255);
    }
}

TEST_F(SvgSpriteTest, AMalformedFileIsAClearError) {
    try {
        engine::content::AssetDatabase::LoadAddress("BadVector");
        FAIL() << "loaded";
    } catch (const engine::content::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("an SVG image"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
    }
    engine::content::SetVectorArtScale(100.f);  // out of range: refused
    EXPECT_FLOAT_EQ(engine::content::VectorArtScale(), 1.f);
}

// An atlas cut from an SVG: its rectangles are document units, so at every scale each sprite is
// the same part of the picture and the same size in world units (and on a sliced image).
TEST_F(SvgSpriteTest, AnAtlasImageMayBeVectorArt) {
    for (float scale : {1.f, 2.f, 1.5f}) {
        SCOPED_TRACE(scale);
        engine::content::SetVectorArtScale(scale);
        auto atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>(
            engine::content::AssetDatabase::LoadAddress("VectorIcons"));
        ASSERT_TRUE(atlas);
        auto red = atlas->GetSprite("red");
        auto green = atlas->GetSprite("green");
        auto dot = atlas->GetSprite("dot");
        ASSERT_TRUE(red && green && dot);
        const auto& texture = *red->texture();
        EXPECT_EQ(texture.width, static_cast<int>(40 * scale));
        EXPECT_EQ(green->texture().get(), &texture) << "one picture for the atlas";
        EXPECT_FLOAT_EQ(red->rect().width, 20 * scale);
        EXPECT_FLOAT_EQ(green->rect().x, 20 * scale);
        EXPECT_FLOAT_EQ(red->size().x, 0.2f);
        EXPECT_FLOAT_EQ(green->size().y, 0.2f);
        // The border keeps its size in canvas units: pixels over pixels per unit.
        EXPECT_FLOAT_EQ(green->border().left / green->pixelsPerUnit(), 0.04f);
        const unsigned char* inRed = Pixel(texture, static_cast<int>(red->rect().x) + 2, 2);
        EXPECT_EQ(inRed[0], 255);
        EXPECT_NEAR(inRed[3], 128, 1);
        const unsigned char* inGreen = Pixel(texture, static_cast<int>(green->rect().x) + 2, 2);
        EXPECT_EQ(inGreen[1], 255);
        EXPECT_EQ(inGreen[3], 255);
        EXPECT_EQ(dot->texture(), nullptr) << "shapes of the atlas stay shapes";
    }
}

// A rectangle past the picture's edge is one content error in document units, whatever the scale.
TEST_F(SvgSpriteTest, AnAtlasRectanglePastTheVectorPictureIsAClearError) {
    engine::content::SetVectorArtScale(2.f);
    try {
        engine::content::AssetDatabase::LoadAddress("VectorIconsPastTheEdge");
        FAIL() << "loaded";
    } catch (const engine::content::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "$.sprites[0].rect: expected a rectangle inside the 40x20 image"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
