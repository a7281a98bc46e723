#pragma once
// FrameRenderer: draws a frame of the running engine over an SDL 2-D renderer (the GPU one in
// the window, the software one onto a surface headless).
//
// Order: the game area is cleared to black; cameras draw in rising depth (equal depths in scene
// order), each into its target texture or into its part of the screen, after clearing it as
// its clear flags say; each camera draws the renderers it sees by sorting layer, order in layer,
// distance (greater z first) and hierarchy order; a camera that draws into a texture then runs
// the image effects on its object. Then the UI: root canvases by sorting order
// (then hierarchy order), each graphic in hierarchy order, with its canvas groups' alpha and
// clipped by the rect masks above it. Overlays (the advert stand-in's panel) come last.
//
// The game area is `viewport` in the SDL target's pixels; its size is the engine's screen size.
// Textures, fonts and text pictures are cached here and freed with the renderer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;

namespace engine::render {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class FrameRenderer {
  public:
    // Does not own `renderer`; it must outlive this object.
    explicit FrameRenderer(SDL_Renderer* renderer);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void DrawFrame(PixelRect viewport);

    // Drawn after the UI, in the game area's pixels (origin top-left): the host's overlays.
    using OverlayFn = std::function<void(FrameRenderer&, PixelRect viewport)>;
    void SetOverlay(OverlayFn fn) { overlay_ = std::move(fn); }

    // Helpers for overlays (pixel coordinates of the game area, origin top-left).
    void FillRect(float x, float y, float w, float h, float r, float g, float b, float a);
    // Text in a box, centred; size in pixels.
    void DrawText(const std::string& text, float x, float y, float w, float h, float size,
                  float r, float g, float b, float a, bool bold);

    // Whether the fonts could be opened (text is left out otherwise, with one warning).
    bool hasFonts() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    OverlayFn overlay_;
};

// Writes RGBA pixels (rows from the top) as a PNG; false with a logged error when it cannot.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height,
                            const std::uint8_t* rgba, int stride);

}  // namespace engine::render
