#pragma once
// RenderTexture: a picture a camera draws into and a sprite, raw image or material shows.
//
// Its pixels live here (rows from the top, straight RGBA): a camera that targets it writes
// them when it draws, code may read and write them, and whatever shows it shows them. The
// pixels exist while the texture is created: Create makes them (cleared to transparent, once),
// Release drops them, so a texture released and made again starts clear. Drawing into, or
// showing, a texture that is not created creates it first.
//
// In content a render texture is a catalogue entry of type "renderTexture":
//   {"width": 540, "height": 960, "depth": 24}
// and every field naming its address shares the one texture.
#include <cstdint>
#include <memory>

#include "engine/content/Asset.h"
#include "engine/content/Sprite.h"

namespace engine {

class RenderTexture : public Asset {
  public:
    RenderTexture() : RenderTexture(256, 256) {}
    // Sizes are clamped to [1, 8192]; depth is the depth-buffer bits (kept; the 2-D renderer
    // needs none).
    RenderTexture(int width, int height, int depth = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // Changing the size releases the texture.
    void SetSize(int width, int height);

    // Makes the pixels (transparent) when there are none; true when the texture is created.
    bool Create();
    void Release();
    bool IsCreated() const { return pixels_ != nullptr; }

    // The pixels, created on first use.
    Texture& pixels();
    const Texture* pixelsIfCreated() const { return pixels_.get(); }
    // Fills the whole texture with one colour (creating it).
    void Clear(Color color);
    // Raised by every change of the pixels (drawing, Clear, Create, Release, MarkChanged after
    // writing pixels() by hand); whoever caches the picture compares it.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

  private:
    int width_;
    int height_;
    int depth_;
    std::unique_ptr<Texture> pixels_;
    std::uint64_t version_ = 1;

    TB_REFLECT(RenderTexture, "engine", Asset) {}
};

}  // namespace engine
