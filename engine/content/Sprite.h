#pragma once
// Sprites and atlases. A sprite is either a rectangle of an RGBA image (PNG) or a vector shape
// (rectangle, rounded rectangle, ellipse, polygon) in one colour.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// Pixels in rows from the top, 4 bytes (R, G, B, A) each.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse, Polygon };
// Written in content as "rectangle", "roundedRectangle", "ellipse", "polygon".
inline const reflect::EnumInfo& ReflectEnum(ShapeKind*) {
    static const auto info = reflect::EnumInfo::Make<ShapeKind>(
        "shape", {{ShapeKind::Rectangle, "rectangle"},
                  {ShapeKind::RoundedRectangle, "roundedRectangle"},
                  {ShapeKind::Ellipse, "ellipse"},
                  {ShapeKind::Polygon, "polygon"}});
    return info;
}

struct VectorShape {
    ShapeKind kind = ShapeKind::Rectangle;
    Vec2 size{1.f, 1.f};       // world units
    float cornerRadius = 0.f;  // RoundedRectangle, world units
    std::vector<Vec2> points;  // Polygon, world units around the pivot
    Color color = Color::white();
};

// The edges of an image sprite that a sliced image keeps at their size, in pixels.
struct SpriteBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    bool any() const { return left > 0.f || bottom > 0.f || right > 0.f || top > 0.f; }
};

class Sprite : public Asset {
  public:
    Sprite() = default;

    // An image sprite: `rect` in pixels of `texture` (origin at the lower left, as the renderer
    // expects), pivot in 0..1 of the rectangle.
    void SetImage(std::shared_ptr<const Texture> texture, Rect rect, Vec2 pivot,
                  float pixelsPerUnit);
    void SetShape(VectorShape shape, Vec2 pivot);

    bool isShape() const { return isShape_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const VectorShape& shape() const { return shape_; }
    // Size in world units.
    Vec2 size() const;
    const SpriteBorder& border() const { return border_; }
    void SetBorder(SpriteBorder b) { border_ = b; }

  private:
    bool isShape_ = false;
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    VectorShape shape_;
    SpriteBorder border_;

    TB_REFLECT(Sprite, "engine", Asset) {}
};

// Named sprites, addressed as "atlas[sprite]".
class SpriteAtlas : public Asset {
  public:
    SpriteAtlas() = default;
    void Add(std::string name, std::shared_ptr<Sprite> sprite);
    // None when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    std::vector<std::string> names() const;

  private:
    std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> sprites_;

    TB_REFLECT(SpriteAtlas, "engine", Asset) {}
};

}  // namespace engine
