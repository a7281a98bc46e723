/*
 * Stores an image's run-time sprite and its bounded fill amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // The key is read before the pointer is moved away; a null sprite gives an empty address.
    std::string address = sprite ? sprite->key() : std::string();
    sprite_ = AssetRef<Sprite>(std::move(address), std::move(sprite));
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

}  // namespace engine
