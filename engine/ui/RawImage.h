#pragma once
// RawImage: a graphic showing a texture as it is (a render texture a camera draws into), over
// its rectangle, through `uvRect` (the part of the texture shown, 0..1, origin bottom-left).
// Without a texture it fills the rectangle with its colour.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/reflect/Describe.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    const std::shared_ptr<RenderTexture>& texture() const { return texture_.asset(); }
    void SetTexture(std::shared_ptr<RenderTexture> t);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

  private:
    AssetRef<RenderTexture> texture_;
    Rect uvRect_{0.f, 0.f, 1.f, 1.f};

    TB_REFLECT(RawImage, "engine", Graphic) {
        type.Field("texture", &RawImage::texture_).Field("uvRect", &RawImage::uvRect_);
    }
};

}  // namespace engine
