#pragma once
// Image: a graphic showing a sprite, optionally filled only in part (a progress bar). The image
// holds its sprite, so the sprite counts as used while it is shown.
//
// Types: Simple stretches the sprite over the rectangle; Sliced keeps the sprite's borders at
// their size (in canvas units, one sprite pixel each) and stretches the middle; Tiled draws as
// Simple; Filled shows the part `fillAmount` of the picture: Horizontal from the left (origin 0)
// or right (1), Vertical from the bottom (0) or top (1), Radial360 a pie from the top (origin 0;
// 1 right, 2 bottom, 3 left), clockwise by default. Without a sprite the rectangle is filled with
// the colour.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
TB_ENUM(ImageType, Simple, Sliced, Tiled, Filled);
enum class FillMethod { Horizontal, Vertical, Radial360 };
TB_ENUM(FillMethod, Horizontal, Vertical, Radial360);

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
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    // Keeps the sprite's shape inside the rectangle (Simple and Filled).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  private:
    AssetRef<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.f;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;

    TB_REFLECT(Image, "engine", Graphic) {
        type.Field("sprite", &Image::sprite_)
            .Field("type", &Image::type_)
            .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
            .Field("fillMethod", &Image::fillMethod_)
            .Field("fillOrigin", &Image::fillOrigin_)
            .Field("fillClockwise", &Image::fillClockwise_)
            .Field("preserveAspect", &Image::preserveAspect_);
    }
};

}  // namespace engine
