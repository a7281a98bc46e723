/*
 * Draws a frame through an SDL renderer: the cameras in depth order, then the UI, then an overlay
 * callback. DrawCamera filters and sorts the world renderers and passes each to the drawing method
 * for its kind. These methods turn local points into output pixels with a Map2 or Projector,
 * append triangles to the shared verts and idx arrays, and end in Flush, which submits and empties
 * them. The arrays, clip, viewport and outH are shared state, so a batch has to be flushed before
 * the texture, blend mode or clip changes.
 */
#include "engine/render/FrameRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"

namespace engine::render {

namespace {

// Clamps each channel to 0..1 and rounds to the nearest byte, so 0.5 becomes 128. The test is
// written as !(v > 0) so that NaN, which fails every comparison, ends up as 0 instead of reaching
// lround.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) {
        if (!(v > 0.f))
            return static_cast<Uint8>(0);
        if (v >= 1.f)
            return static_cast<Uint8>(255);
        return static_cast<Uint8>(std::lround(v * 255.f));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The product is not clamped here; ToSdl does that at the end, so a factor above 1 can still
// brighten a darker one: 2 * 0.5 gives full strength.
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A local 2-D space mapped onto the output's pixels (origin top-left).
struct Map2 {
    // `o` is the pixel where the local origin lands; `ex` and `ey` are the pixel steps for one
    // local unit along x and y. With o (100, 200), ex (10, 0) and ey (0, -10), local (2, 3) lands
    // on (120, 170). Rotation, skew and mirroring all fit in the two steps, and a negative ey.y
    // turns y-up space into y-down pixels.
    SDL_FPoint o{0.f, 0.f}, ex{1.f, 0.f}, ey{0.f, 1.f};
    SDL_FPoint operator()(Vec2 p) const {
        return {o.x + ex.x * p.x + ey.x * p.y, o.y + ex.y * p.x + ey.y * p.y};
    }
    // Pixels per local unit along y, used to pick the pixel size of a label's font.
    float scaleY() const { return std::sqrt(ey.x * ey.x + ey.y * ey.y); }
};

// World points to output pixels through an orthographic camera.
struct Projector {
    // Holds the camera's values worked out once, so that projecting a point needs no call back to
    // the camera. The formula has to agree with Camera::WorldToViewportPoint and
    // ViewportToScreenPoint, or picking by screen point would miss what is drawn.
    Vec3 pos;
    Quaternion inv;
    float halfW = 1.f, halfH = 1.f;
    Rect px;       // the camera's pixel rectangle, bottom-up
    float outH = 0.f;  // height of the output, to turn y downwards
    SDL_FPoint operator()(Vec3 w) const {
        const Vec3 l = inv * (w - pos);
        const float vx = halfW > 0.f ? l.x / (2.f * halfW) + 0.5f : 0.5f;
        const float vy = halfH > 0.f ? l.y / (2.f * halfH) + 0.5f : 0.5f;
        // The camera's rectangle counts y from the bottom and SDL from the top. With a rectangle
        // 600 high at y 0 and outH 600, vy 1 gives pixel row 0 and vy 0 gives 600.
        return {px.x + vx * px.width, outH - (px.y + vy * px.height)};
    }
};

// A renderer's local plane mapped to output pixels.
Map2 WorldMap(const Transform& t, const Projector& proj) {
    // The transform and the orthographic projection are both affine, so three probe points fix the
    // mapping of the whole plane; every further point costs only the Map2 arithmetic.
    const Vec3 o = t.TransformPoint(Vec3{0.f, 0.f, 0.f});
    const Vec3 ex = t.TransformPoint(Vec3{1.f, 0.f, 0.f});
    const Vec3 ey = t.TransformPoint(Vec3{0.f, 1.f, 0.f});
    const SDL_FPoint po = proj(o), px = proj(ex), py = proj(ey);
    return {po, {px.x - po.x, px.y - po.y}, {py.x - po.x, py.y - po.y}};
}

std::vector<Vec2> ShapeOutline(const VectorShape& s, Rect r) {
    std::vector<Vec2> pts;
    const Vec2 c = r.center();
    switch (s.kind) {
        case ShapeKind::Rectangle:
            pts = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()},
                   {r.xMin(), r.yMax()}};
            break;
        case ShapeKind::Ellipse: {
            // The outline closes by itself, so the point at the full turn, which would repeat the
            // first, is left out.
            constexpr int n = 48;
            for (int i = 0; i < n; ++i) {
                const float a = 2.f * kPi * static_cast<float>(i) / n;
                pts.push_back({c.x + std::cos(a) * r.width * 0.5f, c.y + std::sin(a) * r.height * 0.5f});
            }
            break;
        }
        case ShapeKind::RoundedRectangle: {
            // The corner radius is stretched with the shape and then held to half the rectangle,
            // so opposite corners cannot overlap. A shape of size 2 by 1 with radius 0.2 drawn 4
            // by 1 gets rx 0.4 and ry 0.2.
            const float sx = s.size.x > 0.f ? r.width / s.size.x : 1.f;
            const float sy = s.size.y > 0.f ? r.height / s.size.y : 1.f;
            const float rx = std::min(s.cornerRadius * sx, r.width * 0.5f);
            const float ry = std::min(s.cornerRadius * sy, r.height * 0.5f);
            // Lower right, upper right, upper left, lower left: the order has to match the start
            // angles of -90, 0, 90 and 180 degrees below, so that the arcs join into one outline
            // running counter-clockwise in y-up space.
            const Vec2 centres[4] = {{r.xMax() - rx, r.yMin() + ry}, {r.xMax() - rx, r.yMax() - ry},
                                     {r.xMin() + rx, r.yMax() - ry}, {r.xMin() + rx, r.yMin() + ry}};
            constexpr int steps = 8;
            for (int k = 0; k < 4; ++k) {
                const float start = -kPi * 0.5f + static_cast<float>(k) * kPi * 0.5f;
                // Both ends of each quarter turn are included, 9 points per corner and 36 in all;
                // the straight sides are the gaps between one arc's last point and the next arc's
                // first.
                for (int i = 0; i <= steps; ++i) {
                    const float a = start + kPi * 0.5f * static_cast<float>(i) / steps;
                    pts.push_back({centres[k].x + std::cos(a) * rx, centres[k].y + std::sin(a) * ry});
                }
            }
            break;
        }
        case ShapeKind::Polygon: {
            // Points are around the pivot at the shape's size; fit them to the rectangle.
            const float sx = s.size.x > 0.f ? r.width / s.size.x : 1.f;
            const float sy = s.size.y > 0.f ? r.height / s.size.y : 1.f;
            for (const Vec2& p : s.points)
                pts.push_back({p.x * sx, p.y * sy});
            break;
        }
    }
    return pts;
}

// Twice the signed area of the triangle o, a, b. Its sign tells on which side of the line from o
// to a the point b lies: (0,0), (1,0), (0,1) gives +1, and swapping the last two gives -1. 0 means
// the three are in line.
float Cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Triangles over a simple outline, as indices from `base`, appended to `out`. A convex outline
// (every turn the same way) is a fan from its first point. Any other is cut by ear clipping: a
// corner that turns the outline's way with no other point inside its triangle is cut off, until
// three points are left; an outline that crosses itself, where no such corner is left, has the
// rest filled as a fan.
void TriangulateOutline(const std::vector<SDL_FPoint>& p, int base, std::vector<int>& out) {
    // With fewer than three points nothing is appended.
    const int n = static_cast<int>(p.size());
    if (n < 3)
        return;
    // Makes two triangles fewer than there are points: four points give (0, 1, 2) and (0, 2, 3).
    // With exactly three it gives the one triangle, which is how ear clipping finishes.
    auto fan = [&](const std::vector<int>& v) {
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
            out.insert(out.end(), {base + v[0], base + v[i], base + v[i + 1]});
    };
    float area = 0.f;
    bool left = false, right = false;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint a = p[static_cast<std::size_t>(i)], b = p[static_cast<std::size_t>((i + 1) % n)];
        // Sums twice the signed area of the outline; only the sign is used, to learn which way
        // round the points run.
        area += a.x * b.y - b.x * a.y;
        // A flat corner sets neither flag, so extra points along a straight edge do not make a
        // convex outline count as concave.
        const float turn = Cross(a, b, p[static_cast<std::size_t>((i + 2) % n)]);
        left = left || turn > 0.f;
        right = right || turn < 0.f;
    }
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i;
    if (!(left && right)) {
        fan(v);
        return;
    }
    // Multiplying by this makes a corner that turns the outline's way positive, whichever way
    // round the points were given.
    const float sign = area > 0.f ? 1.f : -1.f;
    auto inside = [&](SDL_FPoint q, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        // Points exactly on an edge count as inside, so an ear that merely touches another corner
        // is not cut.
        return sign * Cross(a, b, q) >= 0.f && sign * Cross(b, c, q) >= 0.f && sign * Cross(c, a, q) >= 0.f;
    };
    // Each pass either takes one corner out or stops the loop, so it ends. The work grows with the
    // cube of the point count at worst, as a pass may test every corner against every point.
    while (v.size() > 3) {
        bool cut = false;
        const std::size_t m = v.size();
        for (std::size_t i = 0; i < m && !cut; ++i) {
            // The modulo wraps to the other end of the list, so the first and last corners have
            // neighbours too; adding m before subtracting 1 keeps the unsigned index from wrapping
            // below zero.
            const int ia = v[(i + m - 1) % m], ib = v[i], ic = v[(i + 1) % m];
            const SDL_FPoint a = p[static_cast<std::size_t>(ia)], b = p[static_cast<std::size_t>(ib)],
                             c = p[static_cast<std::size_t>(ic)];
            if (sign * Cross(a, b, c) <= 0.f)
                continue;  // a reflex (or flat) corner
            bool empty = true;
            for (std::size_t j = 0; j < m && empty; ++j) {
                const int k = v[j];
                if (k != ia && k != ib && k != ic && inside(p[static_cast<std::size_t>(k)], a, b, c))
                    empty = false;
            }
            if (!empty)
                continue;
            out.insert(out.end(), {base + ia, base + ib, base + ic});
            // Only the ear's tip goes; its two neighbours become adjacent and are judged anew in
            // the next pass. `m` is out of date from here on, which is why setting `cut` has to
            // end the scan.
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut)
            break;
    }
    fan(v);
}

// Where the sprite's picture lies in its texture, as SDL texture coordinates.
struct UvRect {
    // The defaults cover the whole picture. v runs downwards in SDL, so the lower edge has v 1 and
    // the upper edge v 0.
    float u0 = 0.f, v0 = 1.f, u1 = 1.f, v1 = 0.f;  // (u0, v0) is the lower left
};

UvRect SpriteUv(const Sprite& s) {
    const auto& t = s.texture();
    if (!t || t->width <= 0 || t->height <= 0)
        return {};
    // The sprite's rectangle counts from the bottom of the texture, hence the 1 - y. In a texture
    // 100 high, a rectangle at y 20 with height 30 gives v0 0.8 and v1 0.5.
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const Rect r = s.rect();
    return {r.x / w, 1.f - r.y / h, r.xMax() / w, 1.f - r.yMax() / h};
}

std::optional<std::string> FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs;
    // The folder from the environment is tried first, so it takes precedence over the system
    // folders.
    if (const char* env = std::getenv("TRICKBOX_FONT_DIR"))
        dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    std::error_code ec;
    for (const auto& d : dirs) {
        // The error-code form reports a folder that cannot be read as "not a file" instead of
        // throwing, and the search goes on.
        if (std::filesystem::is_regular_file(d / file, ec))
            return (d / file).string();
    }
    return std::nullopt;
}

}  // namespace

struct FrameRenderer::Impl {
    // Borrowed: the destructor frees the textures made from it but not the renderer, which
    // therefore has to outlive this object.
    SDL_Renderer* r;
    PixelRect viewport;
    // The height from which y is turned downwards: that of the texture while a camera draws into
    // one, otherwise that of the viewport.
    float outH = 0.f;
    bool ttfStarted = false;
    bool fontWarned = false;
    std::optional<std::string> regularFont, boldFont;
    // Open fonts by pixel size and boldness. A font that could not be opened is kept as a null
    // entry.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    struct TextPicture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        // The frame number of the last use, which Picture compares when it makes room.
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, TextPicture> texts;
    struct ImageEntry {
        // Weak, so the cache does not keep a picture alive. The map's key is a bare address that a
        // later texture may get again; an expired source shows that the entry belongs to the
        // earlier one.
        std::weak_ptr<const Texture> source;
        SDL_Texture* tex = nullptr;
    };
    std::unordered_map<const Texture*, ImageEntry> images;
    struct TargetEntry {
        std::weak_ptr<Object> owner;
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        // The version of the render texture's pixels that `tex` holds. While it equals version(),
        // nothing has to be uploaded.
        std::uint64_t synced = 0;
    };
    std::unordered_map<const RenderTexture*, TargetEntry> targets;
    // What a camera just drew, handed to its image effects (kept between frames).
    std::shared_ptr<RenderTexture> effectSource;
    std::uint64_t frame = 0;
    SDL_BlendMode eraseMode;
    // The batch being built, empty between Flush calls. The indices are positions in `verts`,
    // three to a triangle, so whoever appends adds the current vertex count as a base.
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    // Work space of SplitLargeTriangles, swapped with the batch so that the memory of both pairs
    // is used again.
    std::vector<SDL_Vertex> splitVerts;
    std::vector<int> splitIdx;
    bool software = false;  // SDL's software renderer (headless pictures)

    explicit Impl(SDL_Renderer* renderer) : r(renderer) {
        SDL_RendererInfo info;
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // Leaves the colour underneath alone and multiplies its alpha by 1 - source alpha: erasing
        // with alpha 0.75 over alpha 0.8 leaves 0.2.
        eraseMode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDOPERATION_ADD);
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Warning(std::string("Text is not drawn: ") + TTF_GetError());
        } else {
            ttfStarted = true;
            regularFont = FindFont("DejaVuSans.ttf");
            boldFont = FindFont("DejaVuSans-Bold.ttf");
            // Without the bold file, bold text is drawn in the regular face instead of vanishing.
            if (!boldFont)
                boldFont = regularFont;
        }
    }

    ~Impl() {
        for (auto& [k, t] : texts)
            SDL_DestroyTexture(t.tex);
        for (auto& [k, e] : images)
            SDL_DestroyTexture(e.tex);
        for (auto& [k, e] : targets)
            SDL_DestroyTexture(e.tex);
        // The fonts have to be closed before TTF_Quit, which shuts down the library they belong
        // to.
        for (auto& [k, f] : fonts)
            TTF_CloseFont(f);
        if (ttfStarted)
            TTF_Quit();
    }

    // --- textures ---

    SDL_Texture* ImageTexture(const std::shared_ptr<const Texture>& t) {
        // Uploads a picture at its first use and returns the cached copy after that, so later
        // changes to its pixels do not show. Null stands for no picture, an empty one or a failed
        // creation, and a failure is tried again at the next use.
        if (!t || t->width <= 0 || t->height <= 0)
            return nullptr;
        auto it = images.find(t.get());
        if (it != images.end()) {
            // While the source lives, no other texture can have its address, so the entry is
            // surely its own.
            if (!it->second.source.expired())
                return it->second.tex;
            SDL_DestroyTexture(it->second.tex);
            images.erase(it);
        }
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             t->width, t->height);
        if (tex == nullptr)
            return nullptr;
        // The last argument is the length of a row in bytes, four per pixel.
        SDL_UpdateTexture(tex, nullptr, t->rgba.data(), t->width * 4);
        images[t.get()] = {t, tex};
        return tex;
    }

    TargetEntry* Target(RenderTexture& rt) {
        auto it = targets.find(&rt);
        // A texture cannot be resized in place, so one whose size no longer matches is thrown away
        // and made anew, as is one left behind by a dead owner at the same address.
        if (it != targets.end() && (it->second.owner.expired() || it->second.w != rt.width() ||
                                    it->second.h != rt.height())) {
            SDL_DestroyTexture(it->second.tex);
            targets.erase(it);
            it = targets.end();
        }
        if (it == targets.end()) {
            SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                                 rt.width(), rt.height());
            if (tex == nullptr)
                return nullptr;
            it = targets.emplace(&rt, TargetEntry{rt.weak_from_this(), tex, rt.width(), rt.height(), 0})
                     .first;
        }
        TargetEntry& e = it->second;
        // The pixels were changed on the CPU side since the last upload. DrawCamera sets `synced`
        // itself after reading a picture back, so what the GPU drew is not sent to it again.
        if (e.synced != rt.version()) {
            const Texture& px = rt.pixels();
            SDL_UpdateTexture(e.tex, nullptr, px.rgba.data(), px.width * 4);
            e.synced = rt.version();
        }
        // Points into the map. It stays good while other entries come and go, but not once this
        // one is erased.
        return &e;
    }

    SDL_Texture* ShownTexture(const std::shared_ptr<RenderTexture>& rt) {
        if (!rt)
            return nullptr;
        TargetEntry* e = Target(*rt);
        return e ? e->tex : nullptr;
    }

    // --- drawing ---

    void SetBlend(SDL_Texture* tex, BlendMode mode) {
        SDL_BlendMode m = SDL_BLENDMODE_BLEND;
        switch (mode) {
            case BlendMode::Alpha: m = SDL_BLENDMODE_BLEND; break;
            case BlendMode::Additive: m = SDL_BLENDMODE_ADD; break;
            case BlendMode::Multiply: m = SDL_BLENDMODE_MOD; break;
            case BlendMode::Opaque: m = SDL_BLENDMODE_NONE; break;
            case BlendMode::Erase: m = eraseMode; break;
        }
        // Geometry with a texture takes its blending from the texture, and geometry without one
        // from the renderer. Both settings persist, so the mode is set anew for each batch.
        int rc = tex != nullptr ? SDL_SetTextureBlendMode(tex, m) : SDL_SetRenderDrawBlendMode(r, m);
        if (rc != 0 && mode == BlendMode::Erase) {
            // Renderers without custom blending rub out by writing transparent pixels.
            for (auto& v : verts)
                v.color = {0, 0, 0, 0};
            if (tex != nullptr)
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            else
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        }
    }

    void Flush(SDL_Texture* tex, BlendMode mode) {
        // Clears both arrays even when only one has content; vertices left behind would be carried
        // into the next batch, which may have another texture.
        if (verts.empty() || idx.empty()) {
            verts.clear();
            idx.clear();
            return;
        }
        // Comes before the drawing call and the splitting because the fallback for Erase rewrites
        // the colours of the waiting vertices.
        SetBlend(tex, mode);
        // Without a texture there is no picture to shift, so plain fills keep their large
        // triangles.
        if (tex != nullptr && software)
            SplitLargeTriangles();
        SDL_RenderGeometry(r, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
        verts.clear();
        idx.clear();
    }

    // SDL's software renderer maps a texture wrongly across triangles about 900 pixels or more
    // across (the picture shifts along the seam of a screen-sized quad), so textured triangles
    // are cut into pieces no wider or taller than kMaxSpan first. Texturing is linear within a
    // triangle, so the pieces show exactly the same picture.
    static constexpr float kMaxSpan = 256.f;
    void SplitLargeTriangles() {
        // Judges by the bounding box, so a long thin diagonal triangle counts as large too.
        auto large = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
            const float w = std::max({a.position.x, b.position.x, c.position.x}) -
                            std::min({a.position.x, b.position.x, c.position.x});
            const float h = std::max({a.position.y, b.position.y, c.position.y}) -
                            std::min({a.position.y, b.position.y, c.position.y});
            return w > kMaxSpan || h > kMaxSpan;
        };
        // Most of the cost lies in the rebuild below, so a batch with no large triangle leaves
        // here with its arrays untouched.
        bool any = false;
        for (std::size_t i = 0; i + 2 < idx.size() && !any; i += 3)
            any = large(verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]);
        if (!any)
            return;
        auto mid = [](const SDL_Vertex& a, const SDL_Vertex& b) {
            // The sum is worked out as int, so it cannot overflow a byte, and the added 1 rounds
            // halves up: 255 and 255 stay 255, while 0 and 1 give 1.
            auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
            return SDL_Vertex{{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
                              {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g),
                               avg(a.color.b, b.color.b), avg(a.color.a, b.color.a)},
                              {(a.tex_coord.x + b.tex_coord.x) * 0.5f,
                               (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
        };
        splitVerts.clear();
        splitIdx.clear();
        std::vector<std::array<SDL_Vertex, 3>> todo;
        // Each triangle gets its own copies of its corners from here on; vertices shared through
        // the indices are no longer shared afterwards.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            todo.push_back({verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]]});
        while (!todo.empty()) {
            const auto t = todo.back();
            todo.pop_back();
            if (!large(t[0], t[1], t[2])) {
                const int base = static_cast<int>(splitVerts.size());
                splitVerts.insert(splitVerts.end(), t.begin(), t.end());
                for (int k = 0; k < 3; ++k)
                    splitIdx.push_back(base + k);
                continue;
            }
            // Cutting at the three midpoints gives four triangles of half the width and height.
            // One 1000 by 1000 pixels goes to 500 and then 250, which fits, so it ends as 16
            // pieces.
            const SDL_Vertex ab = mid(t[0], t[1]), bc = mid(t[1], t[2]), ca = mid(t[2], t[0]);
            todo.push_back({t[0], ab, ca});
            todo.push_back({ab, t[1], bc});
            todo.push_back({ca, bc, t[2]});
            todo.push_back({ab, bc, ca});
        }
        verts.swap(splitVerts);
        idx.swap(splitIdx);
    }

    void AddVertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv) { verts.push_back({p, c, uv}); }

    // A fan over points (convex, or star-shaped from the first point).
    // A filled outline: a fan when it is convex, ear clipping when it is not (a star's fan from
    // one tip would cover the notches between its arms).
    void AddFan(const std::vector<SDL_FPoint>& pts, SDL_Color c, const std::vector<SDL_FPoint>* uvs) {
        // Returns before any vertex is added, so no unused points are left in the batch. When
        // `uvs` is given it needs one entry for each point.
        if (pts.size() < 3)
            return;
        // Outlines may follow one another in a batch; the base shifts this one's indices past the
        // vertices already waiting.
        const int base = static_cast<int>(verts.size());
        for (std::size_t i = 0; i < pts.size(); ++i)
            AddVertex(pts[i], c, uvs ? (*uvs)[i] : SDL_FPoint{0.f, 0.f});
        TriangulateOutline(pts, base, idx);
    }

    void AddQuad(const Map2& m, Rect local, UvRect uv, SDL_Color c) {
        // The corners go lower left, lower right, upper right, upper left, each paired with the
        // same corner of `uv`; the two triangles share the diagonal from the first to the third. A
        // rotated or mirrored map needs no special case, since each corner is mapped on its own.
        const int base = static_cast<int>(verts.size());
        AddVertex(m({local.xMin(), local.yMin()}), c, {uv.u0, uv.v0});
        AddVertex(m({local.xMax(), local.yMin()}), c, {uv.u1, uv.v0});
        AddVertex(m({local.xMax(), local.yMax()}), c, {uv.u1, uv.v1});
        AddVertex(m({local.xMin(), local.yMax()}), c, {uv.u0, uv.v1});
        for (int i : {0, 1, 2, 0, 2, 3})
            idx.push_back(base + i);
    }

    // Local points inside `full`, textured linearly over `uv`.
    void AddMapped(const Map2& m, const std::vector<Vec2>& local, Rect full, UvRect uv, SDL_Color c) {
        std::vector<SDL_FPoint> pts, uvs;
        for (const Vec2& p : local) {
            pts.push_back(m(p));
            // The point's share of the way across `full` picks the same share of the picture: with
            // full.x 10 and width 20, p.x 15 gives 0.25, and u from 0.2 to 0.6 then gives 0.3. A
            // rectangle without width or height takes the first edge instead of dividing by zero.
            const float tx = full.width != 0.f ? (p.x - full.x) / full.width : 0.f;
            const float ty = full.height != 0.f ? (p.y - full.y) / full.height : 0.f;
            uvs.push_back({uv.u0 + (uv.u1 - uv.u0) * tx, uv.v0 + (uv.v1 - uv.v0) * ty});
        }
        AddFan(pts, c, &uvs);
    }

    // A sprite (image or shape) over a local rectangle; flips swap the picture's edges.
    void DrawSprite(const Map2& m, const Sprite* sprite, SDL_Texture* fallbackTex, Rect local,
                    Color color, bool flipX, bool flipY, BlendMode mode) {
        const SDL_Color c = ToSdl(color);
        if (sprite != nullptr && sprite->isShape()) {
            std::vector<Vec2> outline = ShapeOutline(sprite->shape(), local);
            if (sprite->shape().kind == ShapeKind::Polygon) {
                // Polygon points are around the pivot; the rectangle's origin is the pivot.
                for (Vec2& p : outline) {
                    // Mirrors about the pivot. The other kinds of shape look the same when
                    // mirrored within their rectangle, so flips need no work for them.
                    if (flipX)
                        p.x = -p.x;
                    if (flipY)
                        p.y = -p.y;
                }
            }
            std::vector<SDL_FPoint> pts;
            for (const Vec2& p : outline)
                pts.push_back(m(p));
            AddFan(pts, ToSdl(Mul(color, sprite->shape().color)), nullptr);
            // Shapes are drawn without a texture, in the tint multiplied by the shape's own
            // colour.
            Flush(nullptr, mode);
            return;
        }
        // The fallback texture counts only when there is no sprite, and is then shown whole. If no
        // texture results, nothing has been queued yet, so returning leaves the batch empty.
        SDL_Texture* tex = sprite != nullptr ? ImageTexture(sprite->texture()) : fallbackTex;
        if (tex == nullptr)
            return;
        UvRect uv = sprite != nullptr ? SpriteUv(*sprite) : UvRect{};
        // Swapping the texture edges mirrors the picture while its box stays where it is.
        if (flipX)
            std::swap(uv.u0, uv.u1);
        if (flipY)
            std::swap(uv.v0, uv.v1);
        AddQuad(m, local, uv, c);
        Flush(tex, mode);
    }

    // --- world renderers ---

    void DrawRenderer(Renderer& rend, const Projector& proj) {
        // The kind is found by trying the casts in turn, and the first that fits draws; a renderer
        // of another kind draws nothing. A new kind of renderer needs a branch here.
        const BlendMode mode = rend.sharedMaterial()->blendMode();
        if (auto* s = dynamic_cast<SpriteRenderer*>(&rend)) {
            const Sprite* sprite = s->sprite().get();
            // A render texture is looked up only when no sprite is set, so the sprite wins when
            // both are there.
            SDL_Texture* rtTex = sprite == nullptr ? ShownTexture(s->texture()) : nullptr;
            if (sprite == nullptr && rtTex == nullptr)
                return;
            DrawSprite(WorldMap(s->transform(), proj), sprite, rtTex, s->localRect(), s->color(),
                       s->flipX(), s->flipY(), mode);
        } else if (auto* l = dynamic_cast<LineRenderer*>(&rend)) {
            DrawLine(*l, proj, mode);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(&rend)) {
            DrawParticles(*ps, proj, mode);
        } else if (auto* sk = dynamic_cast<SkeletonRenderer*>(&rend)) {
            DrawSkeleton(*sk, proj, mode);
        } else if (auto* mesh = dynamic_cast<MeshRenderer*>(&rend)) {
            DrawMesh(*mesh, proj, mode);
        }
    }

    void DrawLine(LineRenderer& l, const Projector& proj, BlendMode mode) {
        // Builds a quad for each segment in world space and projects the corners. The widths are
        // world units, so the line grows and shrinks with the view.
        const auto pts = l.WorldPositions();
        if (pts.size() < 2)
            return;
        std::vector<Vec3> path = pts;
        // Repeating the first point lets the segment loop draw the closing side like any other.
        if (l.loop())
            path.push_back(pts.front());
        const std::size_t n = path.size();
        auto widthAt = [&](std::size_t i) {
            // Goes by the point's number, not by distance along the line: in a path of 5 points,
            // point 1 is at 0.25, so widths from 1 to 3 give 1.5 there. At least two points are
            // certain here, so n - 1 is not 0.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            return (l.startWidth() + (l.endWidth() - l.startWidth()) * t) * l.widthMultiplier();
        };
        auto colorAt = [&](std::size_t i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const Color a = l.startColor(), b = l.endColor();
            return ToSdl({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                          a.a + (b.a - a.a) * t});
        };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec3 a = path[i], b = path[i + 1];
            Vec2 d{b.x - a.x, b.y - a.y};
            // Measured in x and y alone. Repeated points, or points that differ only in z, have no
            // direction to take a normal from and would divide by zero, so the segment is skipped.
            const float len = d.magnitude();
            if (len <= 0.f)
                continue;
            // The direction turned by a quarter: from (0,0) to (4,0) it is (0,1), and a width of 2
            // puts the edges at y 1 and y -1.
            const Vec2 nrm{-d.y / len, d.x / len};
            const float wa = widthAt(i) * 0.5f, wb = widthAt(i + 1) * 0.5f;
            const int base = static_cast<int>(verts.size());
            const SDL_Color ca = colorAt(i), cb = colorAt(i + 1);
            AddVertex(proj(Vec3{a.x + nrm.x * wa, a.y + nrm.y * wa, a.z}), ca, {0.f, 0.f});
            AddVertex(proj(Vec3{b.x + nrm.x * wb, b.y + nrm.y * wb, b.z}), cb, {0.f, 0.f});
            AddVertex(proj(Vec3{b.x - nrm.x * wb, b.y - nrm.y * wb, b.z}), cb, {0.f, 0.f});
            AddVertex(proj(Vec3{a.x - nrm.x * wa, a.y - nrm.y * wa, a.z}), ca, {0.f, 0.f});
            for (int k : {0, 1, 2, 0, 2, 3})
                idx.push_back(base + k);
        }
        // Round joints between segments, so bends show no notches.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            // A disc of 12 points as wide as the line at that point. The first and last points of
            // the path get none, so an open line keeps flat ends.
            const float w = widthAt(i) * 0.5f;
            std::vector<SDL_FPoint> fan;
            constexpr int k = 12;
            for (int j = 0; j < k; ++j) {
                const float a = 2.f * kPi * static_cast<float>(j) / k;
                fan.push_back(proj(Vec3{path[i].x + std::cos(a) * w, path[i].y + std::sin(a) * w,
                                        path[i].z}));
            }
            AddFan(fan, colorAt(i), nullptr);
        }
        Flush(nullptr, mode);
    }

    void DrawParticles(ParticleSystem& ps, const Projector& proj, BlendMode mode) {
        const Sprite* sprite = ps.sprite.get();
        // Stays null for a shape or for no sprite; the particles are then filled with plain
        // colour.
        SDL_Texture* tex = sprite != nullptr && !sprite->isShape() ? ImageTexture(sprite->texture()) : nullptr;
        const UvRect uv = sprite != nullptr ? SpriteUv(*sprite) : UvRect{};
        // Particle positions go through the projector as they stand, with no object transform, and
        // their z is not used. One map made from three probe points serves all particles of the
        // system.
        const Map2 identity = [&] {
            const SDL_FPoint o = proj(Vec3{0.f, 0.f, 0.f}), x = proj(Vec3{1.f, 0.f, 0.f}),
                             y = proj(Vec3{0.f, 1.f, 0.f});
            return Map2{o, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
        }();
        // A shape's own colour is folded into the tint here, since the outlines below are added
        // directly and not through DrawSprite.
        const Color tint = sprite != nullptr && sprite->isShape() ? sprite->shape().color : Color::white();
        for (const Particle& p : ps.particles()) {
            const float h = ps.SizeOf(p) * 0.5f;
            const SDL_Color c = ToSdl(Mul(ps.ColorOf(p), tint));
            // A square centred on the particle: size 2 at (3, 4) gives the rectangle from (2, 3)
            // to (4, 5).
            const Rect local{p.position.x - h, p.position.y - h, 2.f * h, 2.f * h};
            if (sprite != nullptr && sprite->isShape()) {
                std::vector<SDL_FPoint> pts;
                for (const Vec2& q : ShapeOutline(sprite->shape(), local))
                    pts.push_back(identity(q));
                AddFan(pts, c, nullptr);
            } else {
                AddQuad(identity, local, uv, c);
            }
        }
        // All particles share one texture and blend mode, so the whole system goes out as a single
        // batch.
        Flush(tex, mode);
    }

    void DrawSkeleton(SkeletonRenderer& sk, const Projector& proj, BlendMode mode) {
        // A skeleton that is not ready is skipped for this frame and asked again in the next.
        SkeletonAnimation* anim = sk.animation();
        if (anim == nullptr || !anim->valid())
            return;
        const Map2 m = WorldMap(sk.transform(), proj);
        Skeleton& skeleton = anim->skeleton();
        const Color tint = Mul(sk.color(), skeleton.color());
        // The order of the slots is the drawing order: later ones cover earlier ones.
        for (const Slot& slot : skeleton.slots()) {
            const SkinEntry* entry = slot.attachment();
            if (entry == nullptr)
                continue;
            // An entry without a sprite name of its own is looked up by the entry's name.
            auto sprite = sk.SpriteFor(entry->sprite.empty() ? entry->name : entry->sprite);
            if (!sprite)
                continue;
            const Vec2 size = sprite->size();
            // The lower left corner seen from the pivot: size (2, 4) with pivot (0.5, 0) gives
            // (-1, 0).
            const Vec2 lo{-sprite->pivot().x * size.x, -sprite->pivot().y * size.y};
            const Bone& bone = slot.bone();
            // The bone's placement in the skeleton's space, then the object's.
            const Vec2 bo = bone.LocalToWorld({0.f, 0.f});
            const Vec2 bx = bone.LocalToWorld({1.f, 0.f}) - bo;
            const Vec2 by = bone.LocalToWorld({0.f, 1.f}) - bo;
            // Mapping the bone's origin and unit points through the object's map joins the two
            // placements into one, so the sprite can be drawn directly in the bone's space.
            const SDL_FPoint o = m(bo);
            const SDL_FPoint ox = m(bo + bx), oy = m(bo + by);
            const Map2 bm{o, {ox.x - o.x, ox.y - o.y}, {oy.x - o.x, oy.y - o.y}};
            // Each slot is flushed by itself, as its sprite may come from another texture than the
            // last one.
            DrawSprite(bm, sprite.get(), nullptr, Rect{lo.x, lo.y, size.x, size.y},
                       Mul(tint, slot.color()), false, false, mode);
        }
    }

    void DrawMesh(MeshRenderer& mesh, const Projector& proj, BlendMode mode) {
        // The check has to come first: colours and texture coordinates are read below by vertex
        // number, and the triangles are handed to SDL as they are.
        if (!mesh.IsValidMesh() || mesh.triangles.empty())
            return;
        const Map2 m = WorldMap(mesh.transform(), proj);
        SDL_Texture* tex = nullptr;
        UvRect uv;
        // The material's main texture goes before the sprite and is used whole, with the default
        // `uv`. With a sprite, the mesh's 0..1 coordinates are squeezed into the sprite's part of
        // its texture. With neither, the mesh is filled with plain colour.
        if (auto main = mesh.sharedMaterial()->mainTexture()) {
            tex = ShownTexture(main);
        } else if (const Sprite* s = mesh.sprite().get(); s != nullptr && !s->isShape()) {
            tex = ImageTexture(s->texture());
            uv = SpriteUv(*s);
        }
        const Color tint = Mul(mesh.color(), mesh.sharedMaterial()->color());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vec3 v = mesh.vertices[i];
            const Color c = mesh.colors.empty() ? tint : Mul(tint, mesh.colors[i]);
            SDL_FPoint t{0.f, 0.f};
            if (!mesh.uv.empty())
                t = {uv.u0 + (uv.u1 - uv.u0) * mesh.uv[i].x, uv.v0 + (uv.v1 - uv.v0) * mesh.uv[i].y};
            AddVertex(m({v.x, v.y}), ToSdl(c), t);
        }
        // Replaces the indices without adding a base, which is right only because the batch was
        // empty when this mesh began, so its first vertex is number 0.
        idx.assign(mesh.triangles.begin(), mesh.triangles.end());
        Flush(tex, mode);
    }

    // --- cameras ---

    void DrawCamera(Camera& cam, const std::vector<Ref<Renderer>>& all) {
        RenderTexture* target = cam.targetTexture().get();
        TargetEntry* entry = nullptr;
        if (target != nullptr) {
            // Brings pixels changed on the CPU up to date as well, which matters to a camera that
            // does not clear and draws over them. Without a texture to draw into, the camera is
            // skipped.
            entry = Target(*target);
            if (entry == nullptr)
                return;
            SDL_SetRenderTarget(r, entry->tex);
            // No viewport means the whole texture; the screen's viewport would offset and cut the
            // picture.
            SDL_RenderSetViewport(r, nullptr);
            outH = static_cast<float>(target->height());
        } else {
            outH = static_cast<float>(viewport.h);
        }
        const Rect pr = cam.pixelRect();
        // Turns the bottom-up rectangle into SDL's top-down one, whose y is the upper edge: with
        // outH 600, a rectangle at y 0 and 300 high is clipped from row 300 downwards.
        const SDL_Rect clip{static_cast<int>(std::lround(pr.x)),
                            static_cast<int>(std::lround(outH - pr.yMax())),
                            static_cast<int>(std::lround(pr.width)),
                            static_cast<int>(std::lround(pr.height))};
        SDL_RenderSetClipRect(r, &clip);
        // The two other flags keep what is there, so a camera can draw over the one before it.
        if (cam.clearFlags() == CameraClearFlags::SolidColor ||
            cam.clearFlags() == CameraClearFlags::Skybox) {
            const SDL_Color c = ToSdl(cam.backgroundColor());
            // Without blending, the fill replaces the old pixels including their alpha. A texture
            // keeps the background's alpha and so may stay see-through, while the screen is forced
            // opaque.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, target != nullptr ? c.a : 255);
            SDL_RenderFillRect(r, &clip);
        }
        Projector proj;
        const Transform& ct = cam.transform();
        proj.pos = ct.position();
        // Uses position and rotation without scale, in line with the camera's own conversions.
        proj.inv = Quaternion::Inverse(ct.rotation());
        proj.halfH = cam.orthographicSize();
        proj.halfW = cam.orthographicSize() * cam.aspect();
        proj.px = pr;
        proj.outH = outH;

        struct Item {
            Renderer* r;
            // The sorting keys are read once per renderer, so the comparisons do not ask the
            // objects again.
            int layer, order;
            float z;
            std::size_t index;
        };
        std::vector<Item> items;
        for (std::size_t i = 0; i < all.size(); ++i) {
            Renderer* rend = all[i].get();
            // The list is shared by all cameras of the frame, and an image effect of an earlier
            // camera may have destroyed an object since, so each entry is checked anew.
            if (rend == nullptr || !rend->isVisible() || !cam.Sees(rend->gameObject().layer()))
                continue;
            items.push_back({rend, rend->sortingLayerValue(), rend->sortingOrder(),
                             rend->transform().position().z, i});
        }
        // Layer first, then order, then z with the larger drawn first, which for an unrotated
        // camera looking along +z means the far ones. The index settles ties in the order found;
        // as it is unique, the result is fixed even though std::sort is not stable, and equal
        // renderers do not flicker.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.order != b.order)
                return a.order < b.order;
            if (a.z != b.z)
                return a.z > b.z;
            return a.index < b.index;
        });
        for (const Item& it : items) {
            // Caught for each renderer, so one that fails is logged and the others are still
            // drawn.
            try {
                DrawRenderer(*it.r, proj);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
        // Has to go before the next camera or the UI draws, as the clip would cut them too.
        SDL_RenderSetClipRect(r, nullptr);
        if (target != nullptr) {
            Texture& px = target->pixels();
            // Reads from the current render target, so it has to run before the target is set back
            // to the screen. It copies the whole picture back for each camera with a target, in
            // every frame.
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), px.width * 4);
            target->MarkChanged();
            // Taken after MarkChanged, so it holds the new version: both sides have the same
            // picture now, and Target sends nothing until someone changes the pixels.
            entry->synced = target->version();
            SDL_SetRenderTarget(r, nullptr);
            // Brings back the viewport and outH, which this camera replaced with those of its
            // texture.
            ApplyViewport();
            // Works on the pixels just read back, so it has to come after SDL_RenderReadPixels.
            RunImageEffects(cam, *target);
        }
    }

    // The enabled image effects on the camera's object, in component order: each gets what was
    // drawn (or what the effect before it left) and writes the camera's target. The target's
    // version rises, so its picture is sent to the GPU again when it is next shown.
    void RunImageEffects(Camera& cam, RenderTexture& target) {
        // Collected before any effect runs, so effects that add or remove components do not
        // disturb the loop. The Ref tells later whether the behaviour still exists; the bare
        // interface pointer could not.
        std::vector<std::pair<Ref<Behaviour>, IImageEffect*>> effects;
        for (const auto& b : cam.gameObject().GetComponents<Behaviour>()) {
            if (auto* e = dynamic_cast<IImageEffect*>(b.get()); e != nullptr && b->isActiveAndEnabled())
                effects.emplace_back(b, e);
        }
        if (effects.empty())
            return;
        // One source picture serves all cameras and is replaced only when the size differs.
        if (!effectSource || effectSource->width() != target.width() ||
            effectSource->height() != target.height())
            effectSource = std::make_shared<RenderTexture>(target.width(), target.height());
        for (auto& [behaviour, effect] : effects) {
            if (!behaviour)
                continue;  // an earlier effect destroyed it
            // The picture has to be copied before the target is cleared below. In a chain, the
            // second effect thus reads what the first one wrote.
            effectSource->pixels().rgba = target.pixels().rgba;
            effectSource->MarkChanged();
            Texture& out = target.pixels();
            // Each effect starts from a fully transparent target, so pixels it does not write stay
            // empty instead of showing the input.
            std::fill(out.rgba.begin(), out.rgba.end(), std::uint8_t{0});
            target.MarkChanged();
            try {
                effect->OnRenderImage(*effectSource, target);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
            // Marked again after the effect has written, in case the cleared picture was already
            // uploaded while it ran.
            target.MarkChanged();
        }
    }

    void ApplyViewport() {
        // SDL counts drawing positions from the viewport's corner, so screen cameras and the UI
        // work from (0, 0) and need only the viewport's height to turn y.
        const SDL_Rect v{viewport.x, viewport.y, viewport.w, viewport.h};
        SDL_RenderSetViewport(r, &v);
        outH = static_cast<float>(viewport.h);
    }

    // --- text ---

    TTF_Font* Font(int px, bool bold) {
        // Limits the size before it becomes part of the key, so all sizes above 512 share one
        // font, as do all below 4.
        px = std::clamp(px, 4, 512);
        auto key = std::make_pair(px, bold);
        auto it = fonts.find(key);
        if (it != fonts.end())
            return it->second;
        const auto& file = bold ? boldFont : regularFont;
        TTF_Font* f = nullptr;
        if (ttfStarted && file)
            f = TTF_OpenFont(file->c_str(), px);
        // Warns once per renderer, not once for each size and frame.
        if (f == nullptr && !fontWarned) {
            fontWarned = true;
            Log::Warning("Text is not drawn: the DejaVu fonts (fonts-dejavu-core) were not found");
        }
        // A failed font is stored as null too, so opening the file is not tried again for every
        // text.
        fonts[key] = f;
        return f;
    }

    TextPicture* Picture(TTF_Font* font, int px, bool bold, const std::string& text) {
        // Size, weight and text together name a picture: "24b|Hi" is bold and "24|Hi" regular. The
        // colour is not part of the key, because the picture is white and takes its colour from
        // the vertices.
        std::string key = std::to_string(px) + (bold ? "b|" : "|") + text;
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUse = frame;
            return &it->second;
        }
        if (texts.size() > 2048) {
            for (auto i = texts.begin(); i != texts.end();) {
                // Drops what has not been used lately: in frame 10, pictures last used in frame 7
                // or before go and those from frame 8 stay. Pictures of the current frame are
                // kept, so the cache may grow past the limit when that many are on show.
                if (i->second.lastUse + 2 < frame) {
                    SDL_DestroyTexture(i->second.tex);
                    i = texts.erase(i);
                } else {
                    ++i;
                }
            }
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s == nullptr)
            return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
        // The size is noted before the surface is freed.
        TextPicture pic{tex, s->w, s->h, frame};
        SDL_FreeSurface(s);
        if (tex == nullptr)
            return nullptr;
        return &(texts[key] = pic);
    }

    // Lays out and draws rich text inside `box` (local units; `scale` pixels per unit).
    void DrawRichText(const Map2& m, const std::vector<TextRun>& runs, Rect box, float scale,
                      TextAnchor align, float alpha) {
        // The scale is divided by further down, and a size that is not finite could not be rounded
        // to pixels.
        if (scale <= 0.f || !std::isfinite(scale))
            return;
        // Text of one style on one line, drawn as a single picture. Widths and heights in the
        // layout are output pixels; they go back to local units only when the quads are made.
        struct Piece {
            std::string text;
            Color color;
            bool bold;
            int px;
            int w = 0;
        };
        struct Line {
            std::vector<Piece> pieces;
            int w = 0, h = 0;
        };
        // Starts with one line so that lines.back() is valid from the first character on.
        std::vector<Line> lines(1);
        const float maxW = box.width * scale;
        auto lineHeight = [&](int px, bool bold) {
            TTF_Font* f = Font(px, bold);
            return f ? TTF_FontLineSkip(f) : px;
        };
        for (const TextRun& run : runs) {
            const int px = static_cast<int>(std::lround(run.size * scale));
            // Without a font the whole text is given up, before anything is drawn.
            TTF_Font* font = Font(px, run.bold);
            if (font == nullptr)
                return;
            std::size_t i = 0;
            while (i < run.text.size()) {
                if (run.text[i] == '\n') {
                    // An empty line has no text to give it a height, so it takes that of the font
                    // in force.
                    if (lines.back().h == 0)
                        lines.back().h = lineHeight(px, run.bold);
                    lines.emplace_back();
                    ++i;
                    continue;
                }
                // Cuts the text into tokens that are either all spaces or free of them. Lines
                // break only in front of a word, so a word is not split.
                const bool space = run.text[i] == ' ';
                std::size_t j = i;
                while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space)
                    ++j;
                std::string token = run.text.substr(i, j - i);
                i = j;
                int w = 0, h = 0;
                TTF_SizeUTF8(font, token.c_str(), &w, &h);
                Line* line = &lines.back();
                // A word moves to a new line only if something stands before it; one wider than
                // the box stays alone on its line and sticks out. With 100 pixels of room, 70 used
                // and a word of 40, the word wraps.
                if (!space && line->w > 0 && static_cast<float>(line->w + w) > maxW) {
                    while (!line->pieces.empty() && !line->pieces.back().text.empty() &&
                           line->pieces.back().text.find_first_not_of(' ') == std::string::npos) {
                        // Takes pieces made up of spaces alone off the end of the full line,
                        // together with their width, since the width decides where the line starts
                        // when it is centred or set to the right.
                        line->w -= line->pieces.back().w;
                        line->pieces.pop_back();
                    }
                    lines.emplace_back();
                    // Has to be fetched again: adding a line may move the whole vector, and the
                    // text belongs on the new line anyway.
                    line = &lines.back();
                }
                if (space && line->pieces.empty() && lines.size() > 1)
                    continue;  // no leading spaces on wrapped lines
                Piece* last = line->pieces.empty() ? nullptr : &line->pieces.back();
                // Text of the same style joins the piece before it, which saves pictures and
                // quads.
                if (last != nullptr && last->color == run.color && last->bold == run.bold &&
                    last->px == px) {
                    last->text += token;
                    int tw = 0, th = 0;
                    // The joined text is measured anew, as the font may space letters differently
                    // where the parts meet. If the piece was 40 wide and is now 65, the line grows
                    // by 25.
                    TTF_SizeUTF8(font, last->text.c_str(), &tw, &th);
                    line->w += tw - last->w;
                    last->w = tw;
                } else {
                    line->pieces.push_back({token, run.color, run.bold, px, w});
                    line->w += w;
                }
                // The tallest style on a line sets the height of the line.
                line->h = std::max(line->h, lineHeight(px, run.bold));
            }
        }
        int total = 0;
        for (const Line& l : lines)
            total += l.h;
        // Reads the alignment as a 3 by 3 grid counted row by row: 5 is column 2 in row 1, so
        // right and middle.
        const int col = static_cast<int>(align) % 3;
        const int row = static_cast<int>(align) / 3;
        const float boxH = box.height * scale;
        // Counted down from the top of the box: 40 pixels of text in 100 start at 0, 30 or 60.
        // Text taller than the box gives a negative start in the last two cases and sticks out at
        // the top.
        float y = row == 0 ? 0.f : row == 1 ? (boxH - static_cast<float>(total)) * 0.5f
                                            : boxH - static_cast<float>(total);
        for (const Line& l : lines) {
            float x = col == 0 ? 0.f : col == 1 ? (maxW - static_cast<float>(l.w)) * 0.5f
                                                : maxW - static_cast<float>(l.w);
            for (const Piece& p : l.pieces) {
                TTF_Font* font = Font(p.px, p.bold);
                TextPicture* pic = font ? Picture(font, p.px, p.bold, p.text) : nullptr;
                if (pic != nullptr && pic->w > 0) {
                    // Pixels from the box's top-left to local units, y up.
                    const float lx = box.xMin() + x / scale;
                    // Pictures stand on the bottom of their line: one 20 high in a line of 30
                    // begins 10 lower, so small text sits beside large text at the foot and not at
                    // the top.
                    const float top = box.yMax() - (y + static_cast<float>(l.h - pic->h)) / scale;
                    const Rect local{lx, top - static_cast<float>(pic->h) / scale,
                                     static_cast<float>(pic->w) / scale,
                                     static_cast<float>(pic->h) / scale};
                    Color c = p.color;
                    c.a *= alpha;
                    AddQuad(m, local, UvRect{0.f, 1.f, 1.f, 0.f}, ToSdl(c));
                    // Each piece has its own texture and so its own batch.
                    Flush(pic->tex, BlendMode::Alpha);
                }
                // Moves on by the measured width even when no picture could be made, so the
                // following pieces keep their places.
                x += static_cast<float>(p.w);
            }
            y += static_cast<float>(l.h);
        }
    }

    // --- UI ---

    std::optional<Map2> UiMap(const Transform& t) {
        // Three probe points fix the mapping, as in WorldMap. If one has no place on the screen
        // there is no map, and the caller leaves the graphic out.
        const auto o = RectLayout::LocalToScreen(t, {0.f, 0.f});
        const auto x = RectLayout::LocalToScreen(t, {1.f, 0.f});
        const auto y = RectLayout::LocalToScreen(t, {0.f, 1.f});
        if (!o || !x || !y)
            return std::nullopt;
        const float h = static_cast<float>(viewport.h);
        // Screen points count y upwards from the bottom, so the origin is taken from the
        // viewport's height, and the y part of each step, being a difference, only changes sign.
        return Map2{{o->x, h - o->y}, {x->x - o->x, -(x->y - o->y)}, {y->x - o->x, -(y->y - o->y)}};
    }

    // The clip of the rect masks above a graphic, in output pixels; none when unclipped.
    std::optional<SDL_Rect> MaskClip(const GameObject& go) {
        std::optional<SDL_Rect> clip;
        // Starts at the graphic's own object, so a mask there clips its own graphic too, and goes
        // up to the root; each further mask can only make the clip smaller.
        for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
            auto mask = t->gameObject().GetComponent<RectMask2D>();
            if (!mask || !mask->enabled())
                continue;
            const auto b = RectLayout::ScreenBounds(*t);
            if (!b)
                continue;
            // SDL clips to upright rectangles only, so a mask counts by its bounds on the screen.
            // The origin is rounded down and the size up to whole pixels.
            SDL_Rect rc{static_cast<int>(std::floor(b->x)),
                        static_cast<int>(std::floor(static_cast<float>(viewport.h) - b->yMax())),
                        static_cast<int>(std::ceil(b->width)), static_cast<int>(std::ceil(b->height))};
            if (clip) {
                SDL_Rect both;
                // Masks that do not overlap give an empty rectangle and not "none", which would
                // mean unclipped; DrawGraphic leaves out a graphic with an empty clip.
                if (SDL_IntersectRect(&*clip, &rc, &both) == SDL_FALSE)
                    both = {0, 0, 0, 0};
                clip = both;
            } else {
                clip = rc;
            }
        }
        return clip;
    }

    void DrawImage(Image& img, const Map2& m, Rect r, Color color) {
        // Inside this method `r` is the image's rectangle and hides the SDL renderer of the same
        // name.
        const Sprite* sprite = img.sprite().get();
        const SDL_Color c = ToSdl(color);
        if (img.preserveAspect() && sprite != nullptr) {
            const Vec2 s = sprite->size();
            if (s.x > 0.f && s.y > 0.f && r.width > 0.f && r.height > 0.f) {
                // The smaller of the two ratios makes the whole sprite fit, centred in the
                // rectangle: a 2 by 1 sprite in 100 by 100 gets k 50 and is drawn 100 by 50.
                const float k = std::min(r.width / s.x, r.height / s.y);
                const Vec2 size{s.x * k, s.y * k};
                r = {r.center().x - size.x * 0.5f, r.center().y - size.y * 0.5f, size.x, size.y};
            }
        }
        SDL_Texture* tex = nullptr;
        UvRect uv;
        Color shapeColor = Color::white();
        const VectorShape* shape = nullptr;
        if (sprite != nullptr) {
            if (sprite->isShape()) {
                shape = &sprite->shape();
                shapeColor = shape->color;
            } else {
                tex = ImageTexture(sprite->texture());
                uv = SpriteUv(*sprite);
            }
        }
        const SDL_Color sc = ToSdl(Mul(color, shapeColor));
        if (img.type() == ImageType::Filled) {
            // Fewer than three points come back for an empty fill, and then nothing is drawn.
            std::vector<Vec2> poly = FilledPolygon(img, r);
            if (poly.size() >= 3) {
                if (shape != nullptr && shape->kind != ShapeKind::Rectangle) {
                    // A filled shape: the shape clipped to the filled part is beyond this
                    // renderer; the shape's box is filled instead.
                }
                // The texture coordinates follow the full rectangle and not the filled part, so a
                // growing fill uncovers the picture instead of stretching it.
                AddMapped(m, poly, r, uv, shape != nullptr ? sc : c);
                Flush(tex, BlendMode::Alpha);
            }
            return;
        }
        if (shape != nullptr) {
            std::vector<SDL_FPoint> pts;
            Rect box = r;
            std::vector<Vec2> outline;
            if (shape->kind == ShapeKind::Polygon) {
                // Fit the polygon's own box to the rectangle.
                VectorShape s = *shape;
                Vec2 lo = s.points.front(), hi = s.points.front();
                for (const Vec2& p : s.points)
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
                for (const Vec2& p : s.points) {
                    // Each point goes by its share of the polygon's own extent, so the outline
                    // fills the rectangle wherever its pivot lies. A polygon without width or
                    // height is put in the middle instead of dividing by zero.
                    const float tx = hi.x > lo.x ? (p.x - lo.x) / (hi.x - lo.x) : 0.5f;
                    const float ty = hi.y > lo.y ? (p.y - lo.y) / (hi.y - lo.y) : 0.5f;
                    outline.push_back({box.x + tx * box.width, box.y + ty * box.height});
                }
            } else {
                outline = ShapeOutline(*shape, box);
            }
            for (const Vec2& p : outline)
                pts.push_back(m(p));
            AddFan(pts, sc, nullptr);
            Flush(nullptr, BlendMode::Alpha);
            return;
        }
        if (img.type() == ImageType::Sliced && sprite != nullptr && sprite->border().any()) {
            const SpriteBorder& b = sprite->border();
            // A border of 10 pixels is 10 units wide at 100 pixels per unit and 5 at 200.
            const float k = 100.f / sprite->pixelsPerUnit();  // one canvas unit per sprite pixel at 100
            float l = b.left * k, rr = b.right * k, bt = b.bottom * k, tp = b.top * k;
            // Borders larger than the rectangle shrink together.
            if (l + rr > r.width && l + rr > 0.f) {
                // With borders of 30 and 30 in a width of 40, f is 2/3 and both become 20; the
                // middle column is then empty. Without this the columns would overlap.
                const float f = r.width / (l + rr);
                l *= f, rr *= f;
            }
            if (bt + tp > r.height && bt + tp > 0.f) {
                const float f = r.height / (bt + tp);
                bt *= f, tp *= f;
            }
            // Four cut lines each way make nine cells. Corners keep their size, edges stretch
            // along one axis and the middle along both.
            const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
            const float ys[4] = {r.yMin(), r.yMin() + bt, r.yMax() - tp, r.yMax()};
            const auto& t = sprite->texture();
            const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
            const Rect sr = sprite->rect();
            // The cuts in the texture use the unscaled borders in pixels and match the cuts above
            // one to one, so shrunken borders still show their full picture.
            const float us[4] = {sr.x / tw, (sr.x + b.left) / tw, (sr.xMax() - b.right) / tw, sr.xMax() / tw};
            const float vs[4] = {1.f - sr.y / th, 1.f - (sr.y + b.bottom) / th,
                                 1.f - (sr.yMax() - b.top) / th, 1.f - sr.yMax() / th};
            for (int yi = 0; yi < 3; ++yi) {
                for (int xi = 0; xi < 3; ++xi) {
                    const Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
                    // A missing border, or a middle squeezed to nothing, leaves cells without
                    // area, which are skipped.
                    if (cell.width <= 0.f || cell.height <= 0.f)
                        continue;
                    AddQuad(m, cell, UvRect{us[xi], vs[yi], us[xi + 1], vs[yi + 1]}, c);
                }
            }
            Flush(tex, BlendMode::Alpha);
            return;
        }
        // A simple image, or a sliced one whose sprite has no borders. Without a texture the
        // rectangle is filled with plain colour.
        AddQuad(m, r, uv, c);
        Flush(tex, BlendMode::Alpha);
    }

    static std::vector<Vec2> FilledPolygon(const Image& img, Rect r) {
        // Gives the outline of the filled part in local units, empty when nothing is filled.
        const float f = img.fillAmount();
        if (f <= 0.f)
            return {};
        switch (img.fillMethod()) {
            case FillMethod::Horizontal: {
                // A fill of 0.25 in a width of 200 is 50 wide; it lies at the left, or at the
                // right when the origin is 1.
                const float w = r.width * f;
                const float x0 = img.fillOrigin() == 1 ? r.xMax() - w : r.xMin();
                return {{x0, r.yMin()}, {x0 + w, r.yMin()}, {x0 + w, r.yMax()}, {x0, r.yMax()}};
            }
            case FillMethod::Vertical: {
                const float h = r.height * f;
                const float y0 = img.fillOrigin() == 1 ? r.yMax() - h : r.yMin();
                return {{r.xMin(), y0}, {r.xMax(), y0}, {r.xMax(), y0 + h}, {r.xMin(), y0 + h}};
            }
            case FillMethod::Radial360: {
                // Angles in degrees clockwise from the top; the origin picks the starting side.
                const float start = 90.f * static_cast<float>(std::clamp(img.fillOrigin(), 0, 3));
                const float sweep = 360.f * f;
                const float dir = img.fillClockwise() ? 1.f : -1.f;
                const Vec2 c = r.center();
                const float hw = r.width * 0.5f, hh = r.height * 0.5f;
                // The point where a ray from the centre meets the border of the rectangle. The
                // nearer of the vertical and horizontal sides counts; a direction almost parallel
                // to a side skips that side, which it would meet far away or by dividing by zero.
                // With halves 50 and 20, 0 degrees gives the middle of the top side, 20 above the
                // centre.
                auto edge = [&](float deg) {
                    const float a = deg * kDeg2Rad;
                    const float dx = std::sin(a), dy = std::cos(a);
                    float t = std::numeric_limits<float>::max();
                    if (std::abs(dx) > 1e-6f)
                        t = std::min(t, hw / std::abs(dx));
                    if (std::abs(dy) > 1e-6f)
                        t = std::min(t, hh / std::abs(dy));
                    return Vec2{c.x + dx * t, c.y + dy * t};
                };
                // Angles counted from the start in the direction of the fill, so both directions
                // can be sorted and compared alike.
                std::vector<float> stops{0.f};
                // The corners' angles (from the top, clockwise) inside the sweep.
                const float cornerDeg = std::atan2(hw, hh) * kRad2Deg;
                // 45, 135, 225 and 315 degrees for a square; in a wide rectangle the first moves
                // towards 90. Corners within the sweep need points of their own, or the outline
                // would cut straight across them.
                const float corners[4] = {cornerDeg, 180.f - cornerDeg, 180.f + cornerDeg, 360.f - cornerDeg};
                for (float k : corners) {
                    float rel = dir > 0.f ? k - start : start - k;
                    // Brings the difference into 0..360; the 720 keeps fmod's argument positive.
                    // Starting at 90 clockwise, the corner at 45 gives -45 and so 315: it is
                    // reached near the end of a full turn.
                    rel = std::fmod(rel + 720.f, 360.f);
                    if (rel > 0.f && rel < sweep)
                        stops.push_back(rel);
                }
                stops.push_back(sweep);
                // The corners were found in the order of the table, which is not the order of the
                // sweep unless it starts at the top and runs clockwise.
                std::sort(stops.begin(), stops.end());
                // The wedge starts at the centre. A sweep over 180 degrees makes a dent there,
                // which TriangulateOutline handles by cutting ears.
                std::vector<Vec2> poly{c};
                for (float s : stops)
                    poly.push_back(edge(start + dir * s));
                return poly;
            }
        }
        return {};
    }

    void DrawUi() {
        const auto graphics = GameObject::FindObjectsOfType<Graphic>();
        struct Item {
            Graphic* g;
            int order;
            std::size_t index;
        };
        std::vector<Item> items;
        for (std::size_t i = 0; i < graphics.size(); ++i) {
            Graphic* g = graphics[i].get();
            if (g == nullptr || !g->isActiveAndEnabled())
                continue;
            // A graphic counts only below a canvas that is shown and with a layout rectangle to
            // draw in; DrawGraphic relies on the latter when it dereferences it.
            Canvas* canvas = g->canvas();
            if (canvas == nullptr || !canvas->IsShown() || g->rectTransform() == nullptr)
                continue;
            items.push_back({g, canvas->sortingCanvas().sortingOrder(), i});
        }
        // Stable, so graphics with the same canvas order keep the order in which they were found.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.order < b.order; });
        for (const Item& it : items) {
            try {
                DrawGraphic(*it.g);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
        // The last graphic may have left its mask's clip in force, which would cut the overlay.
        SDL_RenderSetClipRect(r, nullptr);
    }

    void DrawGraphic(Graphic& g) {
        RectTransform& rt = *g.rectTransform();
        const auto m = UiMap(rt);
        if (!m)
            return;
        Color color = g.color();
        // The fading of the canvas groups is folded into the colour here, so images, raw images
        // and text need not know about it.
        color.a *= CanvasGroup::AlphaAt(g.gameObject());
        // Leaves before the walk for masks and before the text layout, so hidden graphics cost
        // little.
        if (color.a <= 0.f)
            return;
        const auto clip = MaskClip(g.gameObject());
        if (clip && (clip->w <= 0 || clip->h <= 0))
            return;
        // Set for every graphic, also to none, because the clip of the one before is still in
        // force.
        SDL_RenderSetClipRect(r, clip ? &*clip : nullptr);
        const Rect local = RectLayout::LocalRect(rt);
        if (auto* img = dynamic_cast<Image*>(&g)) {
            DrawImage(*img, *m, local, color);
        } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            SDL_Texture* tex = ShownTexture(raw->texture());
            const Rect u = raw->uvRect();
            // The raw image's rectangle counts v from the bottom, so it is turned over: (0, 0, 1,
            // 1) gives v0 1 and v1 0, the whole picture upright. Without a texture the area gets
            // plain colour.
            AddQuad(*m, local, tex ? UvRect{u.x, 1.f - u.y, u.xMax(), 1.f - u.yMax()} : UvRect{},
                    ToSdl(color));
            Flush(tex, BlendMode::Alpha);
        } else if (auto* label = dynamic_cast<Label*>(&g)) {
            // Plain text becomes a single run, so both kinds share one layout; the markup is read
            // only when rich text is on.
            const auto runs = label->richText()
                                  ? ParseRichText(label->text(), color, label->fontSize(), label->bold())
                                  : std::vector<TextRun>{{label->text(), color, label->bold(), label->fontSize()}};
            // The alpha is passed as 1 because the runs' colour already holds the fading of the
            // groups.
            DrawRichText(*m, runs, local, m->scaleY(), label->alignment(), 1.f);
        }
    }
};

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : impl_(std::make_unique<Impl>(renderer)) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::hasFonts() const {
    return impl_->regularFont.has_value();
}

void FrameRenderer::DrawFrame(PixelRect viewport) {
    Impl& d = *impl_;
    // Counted before any text is drawn, since Picture stamps what it uses with this number.
    ++d.frame;
    d.viewport = viewport;
    // SDL keeps these settings between frames, so all are reset first. The clear covers the whole
    // output, and the parts outside the viewport stay black.
    SDL_SetRenderTarget(d.r, nullptr);
    SDL_RenderSetViewport(d.r, nullptr);
    SDL_RenderSetClipRect(d.r, nullptr);
    SDL_SetRenderDrawBlendMode(d.r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.r, 0, 0, 0, 255);
    SDL_RenderClear(d.r);
    d.ApplyViewport();

    auto cameras = GameObject::FindObjectsOfType<Camera>();
    // Runs before the sort, whose comparison dereferences every entry. Cameras with the same depth
    // then keep the order in which they were found.
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c || !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth() < b->depth(); });
    // Collected once and shared by all cameras; DrawCamera filters the list for each by its
    // culling mask.
    const auto renderers = GameObject::FindObjectsOfType<Renderer>();
    for (const auto& cam : cameras)
        d.DrawCamera(*cam, renderers);
    // The UI comes after all cameras whatever their depth, and the overlay after the UI, so each
    // covers what came before.
    d.DrawUi();
    if (overlay_)
        overlay_(*this, viewport);
    SDL_RenderSetClipRect(d.r, nullptr);

    // Forget pictures of render textures that are gone.
    for (auto it = d.targets.begin(); it != d.targets.end();) {
        // Without this, the picture of a dead render texture would stay until the same address
        // happened to be used again. erase returns the next entry, so the iterator is not advanced
        // as well.
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.tex);
            it = d.targets.erase(it);
        } else {
            ++it;
        }
    }
}

void FrameRenderer::FillRect(float x, float y, float w, float h, float rr, float g, float b, float a) {
    // Takes pixels from the viewport's top left corner, with y downwards. The shared drawing code
    // expects y upwards, so the rectangle is mirrored and the map mirrors it back: y 10 with
    // height 20 becomes local -30 to -10 and lands on rows 10 to 30.
    Impl& d = *impl_;
    const SDL_Color c = ToSdl({rr, g, b, a});
    const Map2 m{{0.f, 0.f}, {1.f, 0.f}, {0.f, -1.f}};  // local y up → pixel y down
    d.AddQuad(m, Rect{x, -(y + h), w, h}, UvRect{}, c);
    d.Flush(nullptr, BlendMode::Alpha);
}

void FrameRenderer::DrawText(const std::string& text, float x, float y, float w, float h, float size,
                             float rr, float g, float b, float a, bool bold) {
    // Uses the same mirrored box as FillRect and a scale of 1, so `size` is in pixels. The text
    // wraps at the width `w` and is centred both ways.
    Impl& d = *impl_;
    const Map2 m{{0.f, 0.f}, {1.f, 0.f}, {0.f, -1.f}};
    d.DrawRichText(m, {TextRun{text, Color{rr, g, b, a}, bold, size}}, Rect{x, -(y + h), w, h}, 1.f,
                   TextAnchor::MiddleCenter, 1.f);
}

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int stride) {
    // `stride` is the length of a row in bytes, which may be more than four times the width. The
    // library returns 0 on failure, which is logged and passed on as false.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, stride) == 0) {
        Log::Error("Cannot write the picture " + path);
        return false;
    }
    return true;
}

}  // namespace engine::render
