/*
 * Keeps a byte mask with one cell per sprite pixel and turns finger movement into brush stamps on
 * it. A finger update goes through the camera and the surface transform to a mask point, then
 * StampAt or StampLine lays the cached brush shape over the cells around it. SetCell makes the
 * change and keeps a running count, so reading the progress is a single division. Setting a sprite
 * sizes the mask and must come first: with no mask, stamps do nothing. Mask rows run from the
 * bottom while texture rows run from the top, so code that crosses between them flips y.
 */
#include "engine/scratch/ScratchCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {

constexpr int kDefaultBrush = 32;

// Cells are addressed by their centre: cell (x, y) spans [x, x + 1) x [y, y + 1).
bool FiniteVec(Vec2 v) {
    // NaN compares false with everything, so the range checks in StampAt would let it through to
    // the integer conversion.
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// A null sprite or a refused size leaves an empty 0 by 0 mask, on which Progress is 0. The reset
// at the end recounts the cells and forgets running strokes, so nothing of the previous sprite
// carries over.
void ScratchCard::SetSurfaceSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    width_ = height_ = 0;
    mask_.clear();
    countableMask_.clear();
    if (sprite_) {
        if (!sprite_->isShape() && sprite_->texture()) {
            width_ = static_cast<int>(std::lround(sprite_->rect().width));
            height_ = static_cast<int>(std::lround(sprite_->rect().height));
        } else {
            // Without a texture the cell count comes from the world size: 2 by 1 units at 100
            // pixels per unit give 200 by 100 cells.
            const Vec2 size = sprite_->size();
            width_ = static_cast<int>(std::lround(size.x * sprite_->pixelsPerUnit()));
            height_ = static_cast<int>(std::lround(size.y * sprite_->pixelsPerUnit()));
        }
        // A mask beyond 4096 cells a side is refused rather than allocated.
        if (width_ <= 0 || height_ <= 0 || width_ > 4096 || height_ > 4096)
            width_ = height_ = 0;
    }
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    mask_.assign(cells, 255);
    // Shape sprites keep this default of all cells countable; the loop below overwrites it for
    // textured ones.
    countableMask_.assign(cells, true);
    if (sprite_ && !sprite_->isShape() && sprite_->texture()) {
        const Texture& tex = *sprite_->texture();
        const int rx = static_cast<int>(std::lround(sprite_->rect().x));
        const int ry = static_cast<int>(std::lround(sprite_->rect().y));
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const int tx = rx + x;
                // Flips the row: in a texture 256 high with the rect at y 0, mask row 0 reads
                // texture row 255.
                const int ty = tex.height - 1 - (ry + y);
                bool opaque = false;
                if (tx >= 0 && tx < tex.width && ty >= 0 && ty < tex.height) {
                    const std::size_t i =
                        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex.width) +
                         static_cast<std::size_t>(tx)) * 4 + 3;
                    // Any alpha above 0 counts as opaque. A cell outside the texture, or past the
                    // end of its pixel data, counts as transparent.
                    opaque = i < tex.rgba.size() && tex.rgba[i] > 0;
                }
                countableMask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)] = opaque;
            }
        }
    }
    ResetScratchTexture();
}

// Does no bounds check; callers pass cells inside the mask.
bool ScratchCard::Countable(int x, int y) const {
    if (!countOpaque_)
        return true;
    return countableMask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)];
}

void ScratchCard::ResetScratchTexture() {
    std::fill(mask_.begin(), mask_.end(), std::uint8_t{255});
    // The setting is copied here and held until the next reset. If it could change in mid-game,
    // SetCell would add and subtract by a different rule than the one countable_ was counted with.
    countOpaque_ = countOpaqueOnly;
    scratched_ = 0;
    countable_ = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            countable_ += Countable(x, y) ? 1 : 0;
    // A finger still held down then stamps once at its next sample instead of drawing a line from
    // before the reset.
    lastSample_.clear();
}

// Goes through SetCell rather than filling the mask, so that scratched_ ends equal to countable_
// and Progress reads 1 when there are countable cells.
void ScratchCard::ClearMask() {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            SetCell(x, y, false);
}

std::uint8_t ScratchCard::MaskAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 255;
    return mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

float ScratchCard::Progress() const {
    return countable_ == 0 ? 0.f : static_cast<float>(scratched_) / static_cast<float>(countable_);
}

// Takes a cell inside the mask. Stamps of one stroke overlap heavily, so the early return on an
// unchanged value is what keeps a cell from being counted twice.
void ScratchCard::SetCell(int x, int y, bool covered) {
    auto& cell = mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    const std::uint8_t value = covered ? 255 : 0;
    if (cell == value)
        return;
    cell = value;
    if (Countable(x, y))
        scratched_ += covered ? -1 : 1;
}

// Returns the brush scaled to mask cells, rebuilt when the texture pointer or the scale differs
// from the last build. A negative scale acts as its absolute value, and a non-finite one becomes
// 0, which gives an empty brush that stamps nothing.
const ScratchCard::BrushShape& ScratchCard::Brush() {
    const Vec2 scale{std::isfinite(brushScale.x) ? std::fabs(brushScale.x) : 0.f,
                     std::isfinite(brushScale.y) ? std::fabs(brushScale.y) : 0.f};
    if (brushShapeBuilt_ && brushShapeOf_ == brush_.get() && brushShapeScale_ == scale)
        return brushShape_;
    brushShapeBuilt_ = true;
    brushShapeOf_ = brush_.get();
    brushShapeScale_ = scale;
    const int srcW = brush_ ? brush_->width : kDefaultBrush;
    const int srcH = brush_ ? brush_->height : kDefaultBrush;
    BrushShape shape;
    // The default brush of 32 at scale 1.5 becomes 48 cells wide. The upper bound limits the
    // memory a large scale can ask for.
    shape.width = std::clamp(static_cast<int>(std::lround(srcW * scale.x)), 0, 4096);
    shape.height = std::clamp(static_cast<int>(std::lround(srcH * scale.y)), 0, 4096);
    shape.solid.assign(static_cast<std::size_t>(shape.width) *
                           static_cast<std::size_t>(shape.height),
                       false);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            // Nearest source texel of the cell's centre (rows of the brush from the top).
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(shape.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(shape.height);
            bool solid;
            if (brush_) {
                const int sx = std::clamp(static_cast<int>(u * static_cast<float>(srcW)), 0, srcW - 1);
                // Shape rows run from the bottom, hence 1 - v: with 4 rows from a 4-row texture, y
                // 0 gives v 0.125 and picks source row 3, the lowest.
                const int sy = std::clamp(static_cast<int>((1.f - v) * static_cast<float>(srcH)), 0,
                                          srcH - 1);
                const std::size_t i =
                    (static_cast<std::size_t>(sy) * static_cast<std::size_t>(srcW) +
                     static_cast<std::size_t>(sx)) * 4 + 3;
                solid = i < brush_->rgba.size() && brush_->rgba[i] >= 128;
            } else {
                const float dx = u - 0.5f;
                const float dy = v - 0.5f;
                // A circle of radius one half in the unit square, so unequal scales make it an
                // ellipse. The corner cell of a 32 by 32 brush lies about 0.48 off centre on both
                // axes, a sum of 0.47, and stays empty.
                solid = dx * dx + dy * dy <= 0.25f;
            }
            shape.solid[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width) +
                        static_cast<std::size_t>(x)] = solid;
        }
    }
    brushShape_ = std::move(shape);
    return brushShape_;
}

void ScratchCard::StampAt(Vec2 p) {
    if (width_ == 0 || !FiniteVec(p))
        return;
    const BrushShape& brush = Brush();
    if (brush.width == 0 || brush.height == 0)
        return;
    // The brush's lower-left cell, so that the brush's centre falls on p.
    const float left = p.x - static_cast<float>(brush.width) * 0.5f;
    const float bottom = p.y - static_cast<float>(brush.height) * 0.5f;
    // Leaves early when the brush misses the mask entirely, which also keeps far-off points away
    // from the integer rounding below.
    if (left > static_cast<float>(width_) || bottom > static_cast<float>(height_) ||
        left + static_cast<float>(brush.width) < 0.f ||
        bottom + static_cast<float>(brush.height) < 0.f)
        return;
    // With p.x 10 and a brush 4 wide, left is 8 and the stamp covers columns 8 to 11.
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(bottom));
    const bool covered = mode == ScratchMode::Restore;
    for (int by = 0; by < brush.height; ++by) {
        const int y = y0 + by;
        // A brush hanging over the edge is clipped cell by cell, as SetCell needs indices inside
        // the mask.
        if (y < 0 || y >= height_)
            continue;
        for (int bx = 0; bx < brush.width; ++bx) {
            const int x = x0 + bx;
            if (x < 0 || x >= width_)
                continue;
            if (brush.solid[static_cast<std::size_t>(by) * static_cast<std::size_t>(brush.width) +
                            static_cast<std::size_t>(bx)])
                SetCell(x, y, covered);
        }
    }
}

// Stamps after `from` up to and including `to`; `from` itself is left out because the previous
// sample has already stamped it.
void ScratchCard::StampLine(Vec2 from, Vec2 to) {
    if (!FiniteVec(from) || !FiniteVec(to))
        return;
    const BrushShape& brush = Brush();
    // A 32-cell brush steps by 8, so a segment of 100 cells takes 13 stamps about 7.7 apart. The
    // floor of 1 keeps tiny or empty brushes from dividing by zero.
    const float step = std::max(1.f, static_cast<float>(std::min(brush.width, brush.height)) / 4.f);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment far longer than the mask is not walked cell by cell.
    const float limit = 4.f * static_cast<float>(width_ + height_) + 1.f;
    // The cap bounds the number of stamps, not the reach: t still runs to 1, so a capped segment
    // ends at `to` with its stamps spread wider.
    const int stamps = static_cast<int>(std::ceil(std::min(length, limit) / step));
    for (int i = 1; i <= stamps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stamps);
        StampAt({from.x + dx * t, from.y + dy * t});
    }
    // A finger that has not moved gives a segment of length 0 and no steps, yet still stamps where
    // it rests.
    if (stamps == 0)
        StampAt(to);
}

Vec2 ScratchCard::WorldToMask(Vec3 world) const {
    if (!sprite_ || !surface || width_ == 0)
        return {-1.f, -1.f};
    const Vec3 local = surface->InverseTransformPoint(world);
    const Vec2 size = sprite_->size();
    if (size.x <= 0.f || size.y <= 0.f)
        return {-1.f, -1.f};
    const Vec2 pivot = sprite_->pivot();
    // Local 0 is the pivot, given as a fraction of the size. With a centred pivot and a 200 by 100
    // mask, the transform's origin maps to (100, 50).
    return {(local.x / size.x + pivot.x) * static_cast<float>(width_),
            (local.y / size.y + pivot.y) * static_cast<float>(height_)};
}

void ScratchCard::OnFinger(const Finger& finger) {
    if (!inputEnabled || !surface)
        return;
    Ref<Camera> cam = mainCamera ? mainCamera : Camera::main();
    if (!cam)
        return;
    // Distance along z from camera to surface: a camera at z -10 and a surface at 0 give 10.
    const float depth = surface->position().z - cam->transform().position().z;
    const Vec2 p = WorldToMask(cam->ScreenToWorldPoint(
        {finger.screenPosition().x, finger.screenPosition().y, depth}));
    // Samples are kept per finger serial, so several fingers draw separate strokes. Points off the
    // mask are stored too, which lets a stroke entering from outside reach in from the edge.
    auto it = lastSample_.find(finger.serial());
    if (it == lastSample_.end()) {
        StampAt(p);
        lastSample_.emplace(finger.serial(), p);
    } else {
        StampLine(it->second, p);
        it->second = p;
    }
}

// Ends the stroke whether or not input is enabled, so no sample outlives its finger.
void ScratchCard::OnFingerUp(const Finger& finger) {
    lastSample_.erase(finger.serial());
}

void ScratchCard::OnEnable() {
    // Finger updates come for the down frame too: the first one of a finger stamps once.
    update_ = Touch::fingerUpdate().Add([this](const Finger& f) { OnFinger(f); });
    up_ = Touch::fingerUp().Add([this](const Finger& f) { OnFingerUp(f); });
}

// Finger-up events are not heard while disabled, so the samples go as well; a finger still down on
// re-enabling then starts with a single stamp.
void ScratchCard::OnDisable() {
    update_.Reset();
    up_.Reset();
    lastSample_.clear();
}

// Makes a new texture on each call by walking the whole mask, so the cost grows with its area.
Texture ScratchCard::MaskedTexture() const {
    Texture out;
    out.width = width_;
    out.height = height_;
    out.rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    const Texture* tex = sprite_ && !sprite_->isShape() ? sprite_->texture().get() : nullptr;
    const Color shapeColor = sprite_ ? sprite_->shape().color : Color::white();
    const int rx = sprite_ ? static_cast<int>(std::lround(sprite_->rect().x)) : 0;
    const int ry = sprite_ ? static_cast<int>(std::lround(sprite_->rect().y)) : 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // The output has its top row first, so mask row 0 lands in the last row.
            const std::size_t o =
                (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)) * 4;
            // Starts from the shape's flat colour, scaled from 0..1 to 0..255; a textured sprite's
            // own pixel replaces it below.
            std::uint8_t px[4] = {static_cast<std::uint8_t>(std::lround(shapeColor.r * 255.f)),
                                  static_cast<std::uint8_t>(std::lround(shapeColor.g * 255.f)),
                                  static_cast<std::uint8_t>(std::lround(shapeColor.b * 255.f)),
                                  static_cast<std::uint8_t>(std::lround(shapeColor.a * 255.f))};
            if (tex != nullptr) {
                const int tx = rx + x;
                const int ty = tex->height - 1 - (ry + y);
                if (tx >= 0 && tx < tex->width && ty >= 0 && ty < tex->height) {
                    const std::size_t i =
                        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tex->width) +
                         static_cast<std::size_t>(tx)) * 4;
                    for (int c = 0; c < 4 && i + 3 < tex->rgba.size(); ++c)
                        px[c] = tex->rgba[i + static_cast<std::size_t>(c)];
                }
            }
            // Clears alpha alone; the colour bytes stay as they were.
            if (MaskAt(x, y) == 0)
                px[3] = 0;
            for (int c = 0; c < 4; ++c)
                out.rgba[o + static_cast<std::size_t>(c)] = px[c];
        }
    }
    return out;
}

}  // namespace engine
