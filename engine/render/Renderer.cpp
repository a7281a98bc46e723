/*
 * Implements what the renderers share, which is layer lookup, materials and visibility, and the
 * geometry of the sprite, line and mesh kinds. Materials are made on demand from the shader name,
 * and one pointer serves as both the shared and the own material, told apart by ownMaterial_. Each
 * bounds() moves local points to world space and grows a box around them, so it is recomputed on
 * every call.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {

// All four corners are transformed because under rotation any of them can be the extreme one.
Bounds WorldBoundsOfLocalRect(const Transform& t, Rect r) {
    Bounds b(t.TransformPoint(Vec3{r.x, r.y, 0.f}), Vec3::zero());
    b.Encapsulate(t.TransformPoint(Vec3{r.xMax(), r.y, 0.f}));
    b.Encapsulate(t.TransformPoint(Vec3{r.x, r.yMax(), 0.f}));
    b.Encapsulate(t.TransformPoint(Vec3{r.xMax(), r.yMax(), 0.f}));
    return b;
}

}  // namespace

int Renderer::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName_);
}

// Const callers may fill the mutable material_ here. After material() has made a copy, this
// returns that copy too.
const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    if (!material_)
        material_ = std::make_shared<Material>(Shader::Find(materialName_));
    return material_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownMaterial_ = false;
    // A null material leaves the name as it was, so the next sharedMaterial() builds a new one
    // from the last known shader name.
    if (material_)
        materialName_ = material_->shader()->name();
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownMaterial_) {
        // sharedMaterial() runs first and fills material_ if needed; the copy then replaces this
        // renderer's pointer, and other holders of the shared material are unaffected.
        material_ = std::make_shared<Material>(*sharedMaterial());
        ownMaterial_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which clears the flag. The given material is taken as the
    // renderer's own without a copy; null leaves the flag false, so material() makes one on its
    // next call.
    ownMaterial_ = material_ != nullptr;
}

bool Renderer::isVisible() const {
    const GameObject* go = gameObjectOrNull();
    return go != nullptr && enabled() && go->activeInHierarchy();
}

// --- SpriteRenderer -------------------------------------------------------------------------

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    // The key is read before the pointer is moved from on the next line.
    std::string address = sprite ? sprite->key() : std::string();
    sprite_ = AssetRef<Sprite>(std::move(address), std::move(sprite));
}

void SpriteRenderer::SetTexture(std::shared_ptr<RenderTexture> t) {
    std::string address = t ? t->key() : std::string();
    texture_ = AssetRef<RenderTexture>(std::move(address), std::move(t));
}

Rect SpriteRenderer::localRect() const {
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    if (const Sprite* s = sprite_.get()) {
        size = s->size();
        pivot = s->pivot();
    } else if (const RenderTexture* t = texture_.get()) {
        size = Vec2{static_cast<float>(t->width()), static_cast<float>(t->height())} /
               pixelsPerUnit_;
    } else {
        return {};
    }
    // Flipping mirrors the picture about the object's origin (the pivot).
    float x = -pivot.x * size.x;
    float y = -pivot.y * size.y;
    // With pivot 0.25 and width 4, x is -1 and the picture spans -1 to 3; flipped, x becomes -3
    // and it spans -3 to 1.
    if (flipX_)
        x = -(x + size.x);
    if (flipY_)
        y = -(y + size.y);
    return {x, y, size.x, size.y};
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    return WorldBoundsOfLocalRect(t, localRect());
}

// --- LineRenderer ---------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) +
                   " is out of bounds (" + std::to_string(positionCount()) + " positions)");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vec3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_)
        return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    // Points are local here, so the result follows the object's transform at the time of the call.
    const Transform& t = transform();
    for (const Vec3& p : positions_)
        out.push_back(t.TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPositions();
    if (pts.empty())
        return Bounds(transform().position(), Vec3::zero());
    Bounds b(pts.front(), Vec3::zero());
    for (const Vec3& p : pts)
        b.Encapsulate(p);
    // The wider end is used for the whole line: widths 0.2 and 0.4 with multiplier 2 give 0.4 on
    // each side. It is added after the transform, so the object's scale does not affect it, and z
    // gets no thickness.
    const float half = std::max(startWidth_, endWidth_) * widthMultiplier_ * 0.5f;
    b.extents += Vec3{half, half, 0.f};
    return b;
}

// --- MeshRenderer ---------------------------------------------------------------------------

void MeshRenderer::SetQuad(Vec2 size) {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    // Corners run counter-clockwise from the bottom left, and uv follows the same order. The two
    // triangles share the diagonal from 0 to 2.
    vertices = {{-hx, -hy, 0.f}, {hx, -hy, 0.f}, {hx, hy, 0.f}, {-hx, hy, 0.f}};
    uv = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    triangles = {0, 1, 2, 0, 2, 3};
    // Colours left from an earlier mesh might not number four, which IsValidMesh would refuse.
    colors.clear();
}

bool MeshRenderer::IsValidMesh() const {
    if (triangles.size() % 3 != 0)
        return false;
    if (!uv.empty() && uv.size() != vertices.size())
        return false;
    if (!colors.empty() && colors.size() != vertices.size())
        return false;
    // An empty triangle list passes, so a mesh with no triangles counts as valid.
    return std::all_of(triangles.begin(), triangles.end(), [this](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < vertices.size();
    });
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    if (vertices.empty())
        return Bounds(t.position(), Vec3::zero());
    Bounds b(t.TransformPoint(vertices.front()), Vec3::zero());
    // Every vertex counts, including those no triangle uses.
    for (const Vec3& v : vertices)
        b.Encapsulate(t.TransformPoint(v));
    return b;
}

}  // namespace engine
