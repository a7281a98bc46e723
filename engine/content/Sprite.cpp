/*
 * Switches a sprite between its image and shape states, each setter clearing the other's data, and
 * finds an atlas's sprites by linear search.
 */
#include "engine/content/Sprite.h"

namespace engine {

void Sprite::SetImage(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot,
                      float pixelsPerUnit) {
    isShape_ = false;
    texture_ = std::move(texture);
    rect_ = rect;
    pivot_ = pivot;
    // Zero, negative and NaN fall back to 100, so size() never divides by zero; at 100, 200 pixels
    // give 2 units.
    pixelsPerUnit_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    shape_ = VectorShape{};
}

void Sprite::SetShape(VectorShape shape, Vec2 pivot) {
    isShape_ = true;
    texture_.reset();
    shape_ = std::move(shape);
    pivot_ = pivot;
    rect_ = Rect{0.f, 0.f, shape_.size.x, shape_.size.y};
}

Vec2 Sprite::size() const {
    if (isShape_)
        return shape_.size;
    return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
}

void SpriteAtlas::Add(std::string name, std::shared_ptr<Sprite> sprite) {
    sprites_.emplace_back(std::move(name), std::move(sprite));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    // With duplicate names the first one added wins, since Add does not check for them.
    for (const auto& [n, s] : sprites_) {
        if (n == name)
            return s;
    }
    return nullptr;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& entry : sprites_)
        out.push_back(entry.first);
    return out;
}

}  // namespace engine
