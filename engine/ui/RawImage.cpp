/*
 * Stores a texture together with its key, or an empty address for null.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<RenderTexture> t) {
    // Read the key first: the next line moves `t` away.
    std::string address = t ? t->key() : std::string();
    texture_ = AssetRef<RenderTexture>(std::move(address), std::move(t));
}

}  // namespace engine
