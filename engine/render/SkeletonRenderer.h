#pragma once
// SkeletonRenderer: draws the skeleton of the SkeletonAnimation on its object. Each slot, in
// slot order, shows its attachment's sprite (the skin entry's `sprite`, a catalogue address)
// with the sprite's pivot at the slot's bone, turned, scaled and placed by the bone's world
// transform, tinted by the skeleton's colour, the slot's colour and the renderer's colour.
// Enabling and disabling it shows and hides the skeleton. A sprite address that cannot be
// loaded is warned about once and that slot is left out.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/content/Sprite.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation;

class SkeletonRenderer : public Renderer, public IColored {
  public:
    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    // The SkeletonAnimation on the same object, or none.
    SkeletonAnimation* animation() const;
    // The sprite an attachment names (cached); none when it cannot be loaded.
    std::shared_ptr<Sprite> SpriteFor(const std::string& address) const;
    Bounds bounds() const override;

  private:
    Color color_ = Color::white();
    mutable std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> missing_;

    TB_REFLECT(SkeletonRenderer, "engine", Renderer) {
        type.Field("color", &SkeletonRenderer::color_);
    }
};

}  // namespace engine
