#pragma once
// Renderers: the components that draw in the world, seen by cameras.
//
// Every renderer has a sorting layer (by name) and an order in that layer. A camera draws the
// layers bottom to top; within a layer, lower orders first; at equal orders, the renderer
// farther from the camera (greater world z) first, then hierarchy order. A disabled renderer,
// or one on an inactive object, draws nothing. Its material (by shader name) picks the blend.
//
//   SpriteRenderer  a sprite with a colour tint, flips
//   LineRenderer    a polyline of points with a width and colours from start to end
//   MeshRenderer    triangles with vertex colours and texture coordinates, optionally textured
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Colored.h"

namespace engine {

class Renderer : public Behaviour {
  public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    // The layer's place from the bottom (see SortingLayer).
    int sortingLayerValue() const;
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The renderer's own material: made from the material name on first use (a copy of the
    // shared one, when one was set, so changing it changes this renderer only).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m);
    // The material as set (shared with others), made from the material name when none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The shader name from content ("Sprites/Default" by default).
    const std::string& materialName() const { return materialName_; }

    // Shown: enabled, on an active object.
    bool isVisible() const;
    // World-space axis-aligned bounds of what it draws (a point at its position when it draws
    // nothing).
    virtual Bounds bounds() const = 0;

  private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::string materialName_ = kDefaultShader;
    mutable std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;

    TB_REFLECT(Renderer, "engine", Behaviour) {
        type.Field("sortingLayerName", &Renderer::sortingLayerName_)
            .Field("sortingOrder", &Renderer::sortingOrder_)
            .Field("material", &Renderer::materialName_);
    }
};

class SpriteRenderer : public Renderer, public IColored {
  public:
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite) { sprite_ = std::move(sprite); }
    // A sprite made or loaded at run time; its key is its address.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // A render texture shown at `pixelsPerUnit` (the sprite, when set, wins).
    const std::shared_ptr<RenderTexture>& texture() const { return texture_.asset(); }
    void SetTexture(std::shared_ptr<RenderTexture> t);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0.f ? ppu : 100.f; }

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

    // The drawn rectangle in the object's local space (world units, before the transform).
    Rect localRect() const;
    Bounds bounds() const override;

  private:
    AssetRef<Sprite> sprite_;
    AssetRef<RenderTexture> texture_;
    float pixelsPerUnit_ = 100.f;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;

    TB_REFLECT(SpriteRenderer, "engine", Renderer) {
        type.Field("sprite", &SpriteRenderer::sprite_)
            .Field("color", &SpriteRenderer::color_)
            .Field("flipX", &SpriteRenderer::flipX_)
            .Field("flipY", &SpriteRenderer::flipY_)
            .Field("texture", &SpriteRenderer::texture_)
            .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit_);
    }
};

class LineRenderer : public Renderer {
  public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or cuts the end off; negative counts as 0.
    void SetPositionCount(int count);
    // Out-of-range indexes are logged and ignored (GetPosition gives the origin).
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return positions_; }
    // Appends a point (the count grows by one).
    void AddPosition(Vec3 p) { positions_.push_back(p); }

    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    // Sets both widths.
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    // Sets both colours.
    void SetColor(Color c) { startColor_ = endColor_ = c; }
    // Points in world space (true by default) or in the object's local space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
    Bounds bounds() const override;

  private:
    std::vector<Vec3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    float widthMultiplier_ = 1.f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool useWorldSpace_ = true;
    bool loop_ = false;

    TB_REFLECT(LineRenderer, "engine", Renderer) {
        type.Field("positions", &LineRenderer::positions_)
            .Field("startWidth", &LineRenderer::startWidth_)
            .Field("endWidth", &LineRenderer::endWidth_)
            .Field("widthMultiplier", &LineRenderer::widthMultiplier_)
            .Field("startColor", &LineRenderer::startColor_)
            .Field("endColor", &LineRenderer::endColor_)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace_)
            .Field("loop", &LineRenderer::loop_);
    }
};

// Triangles in the object's local space. With a texture (the material's main texture, else
// the sprite's) vertices sample it at their uv (0..1, origin bottom-left).
class MeshRenderer : public Renderer, public IColored {
  public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indexes per triangle
    std::vector<Vec2> uv;        // one per vertex, or empty
    std::vector<Color> colors;   // one per vertex, or empty (white)

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    const AssetRef<Sprite>& sprite() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> s) { sprite_ = std::move(s); }

    // A quad of this size centred on the origin, uv over the whole texture.
    void SetQuad(Vec2 size);
    // Whether every triangle index points at a vertex and uv/colors are empty or one per vertex.
    bool IsValidMesh() const;
    Bounds bounds() const override;

  private:
    Color color_ = Color::white();
    AssetRef<Sprite> sprite_;

    TB_REFLECT(MeshRenderer, "engine", Renderer) {
        type.Field("vertices", &MeshRenderer::vertices)
            .Field("triangles", &MeshRenderer::triangles)
            .Field("uv", &MeshRenderer::uv)
            .Field("colors", &MeshRenderer::colors)
            .Field("color", &MeshRenderer::color_)
            .Field("sprite", &MeshRenderer::sprite_);
    }
};

}  // namespace engine
