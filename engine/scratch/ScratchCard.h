#pragma once
// Scratch-off surface: a mask over a sprite that the finger rubs away with a brush texture.
//
// The mask has one cell per pixel of the surface sprite (a shape sprite: its world size times its
// pixels per unit), each covered (255) or scratched (0). A brush stamp centred on a mask point
// scratches every cell under a brush texel whose alpha is at least one half; the brush covers its
// texture's size in mask cells times `brushScale`. Between two finger samples of one stroke the
// brush is stamped along the segment at most a quarter of its smaller side apart, so a fast
// finger leaves no gaps.
//
// The erased share (Progress) is computed on this mask, exactly: scratched countable cells over
// countable cells, where every cell counts, or with `countOpaqueOnly` (read when the mask is
// built or reset) only the cells whose sprite pixel is not transparent. Restore mode puts cells
// back instead.
//
// Input: while enabled and `inputEnabled`, every finger update (touch library, frame
// step 3) is converted to the world through `mainCamera` (at the surface's depth) and into mask
// cells through `surface` (the transform the sprite is drawn with); a finger's first sample
// stamps once, later ones stamp the segment from its previous sample.
//
// Drawing: MaskedTexture() is the sprite's pixels with the alpha of scratched cells set to 0,
// which is what the renderer shows for the surface.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/Subscription.h"
#include "engine/input/Finger.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace engine {

enum class ScratchMode { Erase = 0, Restore = 1 };
TB_ENUM(ScratchMode, Erase, Restore);

class ScratchCard : public Behaviour {
  public:
    Ref<Camera> mainCamera;
    Ref<Transform> surface;
    Vec2 brushScale{1.f, 1.f};
    ScratchMode mode = ScratchMode::Erase;
    bool inputEnabled = true;
    bool countOpaqueOnly = false;
    // How the surface, the brush and the progress are drawn (none until given).
    std::shared_ptr<Material> surfaceMaterial;
    std::shared_ptr<Material> eraserMaterial;
    std::shared_ptr<Material> progressMaterial;

    // The covered sprite; (re)builds a fully covered mask.
    void SetSurfaceSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& surfaceSprite() const { return sprite_; }
    // The brush; none gives a round brush of 32 cells across.
    void SetBrushTexture(std::shared_ptr<const Texture> brush) { brush_ = std::move(brush); }
    const std::shared_ptr<const Texture>& brushTexture() const { return brush_; }

    int maskWidth() const { return width_; }
    int maskHeight() const { return height_; }
    // 255 covered, 0 scratched; cells from the bottom-left. Outside the mask: 255.
    std::uint8_t MaskAt(int x, int y) const;

    // Erased share, 0 to 1 (0 without a mask or countable cells).
    float Progress() const;
    int countableCells() const { return countable_; }
    int scratchedCells() const { return scratched_; }

    // The mask cell under a world point (may lie outside the mask).
    Vec2 WorldToMask(Vec3 world) const;
    // One brush stamp centred on a mask point; a stroke of stamps along a segment.
    void StampAt(Vec2 maskPoint);
    void StampLine(Vec2 fromMask, Vec2 toMask);

    // Everything covered again; strokes in progress start afresh at their next sample.
    void ResetScratchTexture();
    // Everything scratched.
    void ClearMask();

    // The sprite's pixels (rows from the top, as Texture) with scratched cells transparent.
    Texture MaskedTexture() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct BrushShape {
        int width = 0, height = 0;
        std::vector<bool> solid;
    };
    const BrushShape& Brush();
    void SetCell(int x, int y, bool covered);
    bool Countable(int x, int y) const;
    void OnFinger(const Finger& finger);
    void OnFingerUp(const Finger& finger);

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Texture> brush_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> mask_;
    std::vector<bool> countableMask_;
    int countable_ = 0;
    int scratched_ = 0;
    BrushShape brushShape_;
    const Texture* brushShapeOf_ = nullptr;
    Vec2 brushShapeScale_{};
    bool brushShapeBuilt_ = false;
    std::unordered_map<std::uint64_t, Vec2> lastSample_;  // by finger serial
    bool countOpaque_ = false;  // countOpaqueOnly as it was at the last reset
    Subscription update_, up_;

    TB_REFLECT(ScratchCard, "engine", Behaviour) {
        type.Field("mainCamera", &ScratchCard::mainCamera)
            .Field("surface", &ScratchCard::surface)
            .Field("brushScale", &ScratchCard::brushScale)
            .Field("mode", &ScratchCard::mode)
            .Field("inputEnabled", &ScratchCard::inputEnabled)
            .Field("countOpaqueOnly", &ScratchCard::countOpaqueOnly);
    }
};

// Reads a scratch card's erased share.
class EraseProgress : public Behaviour {
  public:
    Ref<ScratchCard> scratchCard;
    float GetProgress() const { return scratchCard ? scratchCard->Progress() : 0.f; }

    TB_REFLECT(EraseProgress, "engine", Behaviour) {
        type.Field("scratchCard", &EraseProgress::scratchCard);
    }
};

}  // namespace engine
