#pragma once
// Image: a graphic showing a sprite, optionally filled only in part (a progress bar). The image
// holds its sprite, so the sprite counts as used while it is shown.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
TB_ENUM(ImageType, Simple, Sliced, Tiled, Filled);

class Image : public Graphic {
  public:
    // None when the image shows no sprite.
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    // A sprite loaded at run time; its address is its catalogue key.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    // How much of a Filled image shows, clamped to [0, 1] (NaN counts as 0); 1 by default.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    AssetRef<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.f;

    TB_REFLECT(Image, "engine", Graphic) {
        type.Field("sprite", &Image::sprite_)
            .Field("type", &Image::type_)
            .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    }
};

}  // namespace engine
