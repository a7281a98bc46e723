/*
 * Holds a picture's size and its lazily made pixel buffer, and builds such pictures from catalogue
 * JSON. Drawing code reaches the buffer through pixels(), which goes through Create; Release and
 * SetSize drop it again. Making, dropping or clearing the buffer raises version_, while calls that
 * change nothing leave it alone. The loader registers itself during static initialization.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/AssetKinds.h"
#include "engine/reflect/Json.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
int ClampSide(int v) {
    return std::clamp(v, 1, kMaxSide);
}
std::uint8_t Byte(float v) {
    // Written as a negated test so that NaN also gives 0 instead of reaching lround.
    if (!(v > 0.f))
        return 0;
    if (v >= 1.f)
        return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(ClampSide(width)), height_(ClampSide(height)), depth_(std::max(depth, 0)) {}

void RenderTexture::SetSize(int width, int height) {
    width = ClampSide(width);
    height = ClampSide(height);
    if (width == width_ && height == height_)
        return;
    // Dropping the old pixels makes the next Create allocate at the new size. The comparison above
    // uses clamped sizes, so asking for 9000 on a side already 8192 keeps the picture.
    Release();
    width_ = width;
    height_ = height;
}

bool RenderTexture::Create() {
    if (!pixels_) {
        pixels_ = std::make_unique<Texture>();
        pixels_->width = width_;
        pixels_->height = height_;
        pixels_->rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4,
                             0);
        ++version_;
    }
    return true;
}

void RenderTexture::Release() {
    if (pixels_) {
        pixels_.reset();
        ++version_;
    }
}

Texture& RenderTexture::pixels() {
    Create();
    return *pixels_;
}

void RenderTexture::Clear(Color c) {
    // On a texture not yet created this raises the version once, and the fill raises it again.
    Texture& t = pixels();
    const std::uint8_t px[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    for (std::size_t i = 0; i < t.rgba.size(); i += 4)
        std::copy(px, px + 4, t.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    ++version_;
}

}  // namespace engine

// The "renderTexture" catalogue kind: {"width": w, "height": h, "depth": d}.
namespace engine::content {
namespace {
std::shared_ptr<Asset> LoadRenderTextureAsset(const LoadContext& context) {
    const nlohmann::json doc = context.ParseJson();
    reflect::JsonPath path;
    if (!doc.is_object())
        reflect::FailAt(path, "a render texture {\"width\", \"height\", \"depth\"}", &doc);
    reflect::CheckKeys(doc, {"width", "height", "depth"}, path);
    auto side = [&](const char* key, int fallback, int lo) {
        const nlohmann::json* v = reflect::OptionalMember(doc, key);
        if (v == nullptr)
            return fallback;
        reflect::JsonPath::Scope s(path, key);
        // The range is tested as long long before the cast, so 4294967552 is refused rather than
        // wrapping to 256. Content out of range is an error here, while the constructor would
        // clamp it.
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > 8192)
            reflect::FailAt(path, fmt::format("a whole number from {} to 8192", lo), v);
        return static_cast<int>(v->get<long long>());
    };
    const int w = side("width", 256, 1);
    const int h = side("height", 256, 1);
    const int d = side("depth", 0, 0);
    return std::make_shared<RenderTexture>(w, h, d);
}
// The constant exists for its initializer, which performs the registration.
const bool kRegistered = [] {
    RegisterAssetKind("renderTexture", &LoadRenderTextureAsset);
    return true;
}();
}  // namespace
}  // namespace engine::content
