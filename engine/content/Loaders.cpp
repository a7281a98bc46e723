// The built-in loaders of data assets, text assets, sprites and atlases.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLoaders.h"
#include "engine/content/ReferenceProblems.h"
#include "engine/content/Sprite.h"
#include "engine/content/TemplateReader.h"
#include "engine/reflect/Json.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <cairo.h>
#include <librsvg/rsvg.h>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::content {

using nlohmann::json;
using reflect::FailAt;
using reflect::JsonPath;

namespace {
// Read each time an SVG is about to be rasterized, so a change affects later loads and leaves the
// textures already made as they are.
float g_vectorArtScale = 1.f;
}  // namespace

float VectorArtScale() { return g_vectorArtScale; }
// A refused value changes nothing: after 2, a call with 10 or with NaN leaves the scale at 2.
void SetVectorArtScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.25f && scale <= 8.f)
        g_vectorArtScale = scale;
}

namespace {

// Limit on each side of a decoded PNG and of a rasterized SVG. At four bytes a pixel the largest
// texture takes 8192 * 8192 * 4 = 268,435,456 bytes.
constexpr int kMaxImageSide = 8192;

// Data assets may refer to assets by address, but not to objects.
class DataContext : public reflect::JsonContext {
  public:
    explicit DataContext(std::string label) : label_(std::move(label)) {}

    // Without an open ReferenceProblemScope a bad reference ends the read with the exception from
    // Resolve. With one open, the exception becomes a recorded problem and the reference is
    // returned with its address and no asset, so the remaining fields are still read.
    reflect::AssetRefValue ReadAssetRef(const std::string& address, const reflect::TypeDesc& desc,
                                        JsonPath& path) override {
        // The target class gives the word used in messages; a reference with no described target
        // is called an "asset".
        const reflect::TypeInfo* t = desc.target != nullptr ? desc.target() : nullptr;
        std::string name = t != nullptr ? t->name() : "asset";
        auto* problems = ReferenceProblemScope::Current();
        if (problems == nullptr)
            return Resolve(address, desc, name, path);
        try {
            return Resolve(address, desc, name, path);
        } catch (const reflect::JsonReadError& e) {
            problems->Add({label_,
                           e.path(),
                           e.found().empty() ? "expected " + e.expected()
                                             : "expected " + e.expected() + ", found " + e.found(),
                           name, true});
            return {address, nullptr};
        }
    }

  private:
    reflect::AssetRefValue Resolve(const std::string& address, const reflect::TypeDesc& desc,
                                   const std::string& name, JsonPath& path) {
        // Tried before any loading: when the field can wait, the pending read takes the asset's
        // place in the result and the type check below is not reached here.
        if (auto deferred = DeferAssetRead(address, desc, label_, path))
            return {address, std::move(deferred)};
        // FailAt takes the offending value as JSON, so the address is wrapped for the reports
        // below.
        json found = address;
        std::shared_ptr<Asset> asset;
        try {
            asset = AssetDatabase::LoadAddress(address);
        } catch (const ContentError& e) {
            // A failure inside the referenced asset is reported at the field that refers to it,
            // with the inner reason in parentheses. This also turns a ContentError into the
            // JsonReadError that ReadAssetRef can record.
            FailAt(path, fmt::format("the address of a loadable {} ({})", name, e.what()), &found);
        }
        // A description without an accepts test takes whatever asset the address holds.
        if (desc.accepts != nullptr && !desc.accepts(asset.get()))
            FailAt(path,
                   fmt::format("the address of a {} (it holds a {})", name, AssetTypeName(*asset)),
                   &found);
        return {address, std::move(asset)};
    }

    std::string label_;
};

// Decodes to four channels whatever the file has, so a greyscale or RGB image also becomes RGBA.
// Failures are reported at the current path; `where` is the JSON value to blame, or null when the
// asset is the PNG itself.
std::shared_ptr<const Texture> DecodePng(const std::string& bytes, JsonPath& path,
                                         const json* where) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        FailAt(path, "a PNG image", where);
    int w = 0;
    int h = 0;
    int channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    // Only the header is read here, so an oversized image is refused before memory for its pixels
    // is taken.
    if (stbi_info_from_memory(data, length, &w, &h, &channels) == 0 || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide)
        FailAt(path, fmt::format("a PNG image of at most {0}x{0} pixels", kMaxImageSide), where);
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (pixels == nullptr)
        FailAt(path, "a PNG image", where);
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    // The pixels are copied into the texture, since stb_image's buffer has to be released with its
    // own function.
    tex->rgba.assign(pixels,
                     pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return tex;
}

// Vector art: an SVG document rasterized at `scale` pixels per document unit. Cairo's pixels are
// premultiplied ARGB in native order; textures are straight RGBA, so colours are divided back
// out (edges would darken otherwise). `documentSize`, when given, receives the document's own
// width and height (its units, before the scale).
std::shared_ptr<const Texture> DecodeSvg(const std::string& bytes, float scale, JsonPath& path,
                                         const json* where, Vec2* documentSize = nullptr) {
    // GLib expects an error pointer to start as null. It is still null after a successful parse,
    // so the render call below can use it again.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (handle == nullptr) {
        // The message is copied before the error is freed, and the error is freed before FailAt
        // throws. The handle and surface are raw pointers too, so each failure below releases them
        // first.
        std::string why = error != nullptr ? error->message : "unreadable";
        if (error != nullptr)
            g_error_free(error);
        FailAt(path, "an SVG image (" + why + ")", where);
    }
    gdouble docW = 0;
    gdouble docH = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &docW, &docH) || docW <= 0 || docH <= 0) {
        g_object_unref(handle);
        FailAt(path, "an SVG image with a width and a height", where);
    }
    // Rounded up so that a fractional size keeps its last partial pixel: 33.5 units at scale 1.5
    // are 50.25 pixels, which need a texture 51 wide.
    const double w = std::ceil(docW * scale);
    const double h = std::ceil(docH * scale);
    // Written as a negated "all in range" so that a NaN, which fails every comparison, is refused
    // as well. It must come before the casts to int.
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide)) {
        g_object_unref(handle);
        FailAt(path, fmt::format("an SVG image of at most {0}x{0} pixels", kMaxImageSide), where);
    }
    const int iw = static_cast<int>(w);
    const int ih = static_cast<int>(h);
    // The unrounded size in document units, which is what an atlas checks its rectangles against.
    if (documentSize != nullptr)
        *documentSize = Vec2{static_cast<float>(docW), static_cast<float>(docH)};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
    cairo_t* cr = cairo_create(surface);
    // The viewport has the exact scaled size, not the rounded one, so the art is not stretched to
    // fill the last partial pixel.
    RsvgRectangle viewport{0, 0, docW * scale, docH * scale};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) != 0;
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::string why = error != nullptr ? error->message : "cannot be drawn";
        if (error != nullptr)
            g_error_free(error);
        cairo_surface_destroy(surface);
        FailAt(path, "an SVG image (" + why + ")", where);
    }
    // Cairo requires a flush before the surface's pixels are read directly.
    cairo_surface_flush(surface);
    auto tex = std::make_shared<Texture>();
    tex->width = iw;
    tex->height = ih;
    tex->rgba.resize(static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by Cairo's stride, which may be larger than four bytes times the width; the
    // texture's own rows are packed without gaps.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ih; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < iw; ++x) {
            const std::uint32_t argb = row[x];
            const unsigned a = (argb >> 24) & 0xFF;
            unsigned r = (argb >> 16) & 0xFF;
            unsigned g = (argb >> 8) & 0xFF;
            unsigned b = argb & 0xFF;
            // Alpha 255 needs no division and alpha 0 allows none. Adding a / 2 rounds to nearest:
            // a stored red of 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap keeps a
            // result from wrapping when it is cut to a byte.
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            unsigned char* out =
                &tex->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(iw) + x) * 4];
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            out[3] = static_cast<unsigned char>(a);
        }
    }
    cairo_surface_destroy(surface);
    return tex;
}

// The size test comes first because the subtraction would wrap for a text shorter than the suffix.
// Case counts: "a.PNG" does not end with ".png".
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads a value through the reflection description of T, so these loaders accept the same JSON
// forms as described fields do. No context is passed, so this is for plain values and not for
// references.
template <typename T>
T ReadAs(const json& j, JsonPath& path) {
    auto v = reflect::ReadValue(j, reflect::ValueTraits<T>::Desc(), nullptr, path);
    T out{};
    reflect::ValueTraits<T>::Set(out, v);
    return out;
}

// The range is tested as a double, before narrowing: 1e39 is a valid double but is beyond what a
// float can hold, so it is refused.
float PositiveNumber(const json& j, JsonPath& path) {
    if (!j.is_number() || !(j.get<double>() > 0.0) ||
        j.get<double>() > static_cast<double>(std::numeric_limits<float>::max()))
        FailAt(path, "a positive number", &j);
    return static_cast<float>(j.get<double>());
}

// The kind is read first because the radius and points are accepted or refused by it. Settings
// that are left out keep the defaults of VectorShape.
VectorShape ReadShape(const json& j, JsonPath& path) {
    VectorShape shape;
    {
        const json& kind = reflect::Member(j, "shape", path);
        JsonPath::Scope s(path, "shape");
        shape.kind = static_cast<ShapeKind>(
            *reflect::ReadValue(kind, reflect::ValueTraits<ShapeKind>::Desc(), nullptr, path)
                 .As<std::int64_t>());
    }
    if (const json* size = reflect::OptionalMember(j, "size")) {
        JsonPath::Scope s(path, "size");
        shape.size = ReadAs<Vec2>(*size, path);
        // The negated comparison also refuses NaN.
        if (!(shape.size.x > 0.f) || !(shape.size.y > 0.f))
            FailAt(path, "a positive size [width, height]", size);
    }
    if (const json* r = reflect::OptionalMember(j, "radius")) {
        JsonPath::Scope s(path, "radius");
        if (shape.kind != ShapeKind::RoundedRectangle)
            FailAt(path, "no \"radius\" (only a roundedRectangle has one)", r);
        shape.cornerRadius = PositiveNumber(*r, path);
    }
    if (const json* pts = reflect::OptionalMember(j, "points")) {
        JsonPath::Scope s(path, "points");
        if (shape.kind != ShapeKind::Polygon)
            FailAt(path, "no \"points\" (only a polygon has them)", pts);
        shape.points = ReadAs<std::vector<Vec2>>(*pts, path);
    }
    // Checked outside the block above so that a polygon with no "points" at all is caught too; the
    // value passed to FailAt is then null.
    if (shape.kind == ShapeKind::Polygon && shape.points.size() < 3) {
        JsonPath::Scope s(path, "points");
        FailAt(path, "at least 3 points [[x, y], ...]", reflect::OptionalMember(j, "points"));
    }
    if (const json* c = reflect::OptionalMember(j, "color")) {
        JsonPath::Scope s(path, "color");
        shape.color = ReadAs<Color>(*c, path);
    }
    return shape;
}

// The picture an atlas cuts its sprites from. A PNG's rectangles are its pixels; an SVG is
// rasterized at the vector-art scale and its rectangles are given in document units, so they are
// scaled into the texture's pixels (and the pixels per unit with them) as they are read.
struct AtlasImage {
    // Stays null for an atlas without an "image", whose sprites must then all be shapes.
    std::shared_ptr<const Texture> texture;
    float scale = 1.f;  // texture pixels per unit of the rectangles
    // Whole pixels for a PNG; for an SVG the document's own size, which may be fractional.
    Vec2 size;          // the image in the rectangles' units
};

// One sprite described in JSON: an image rectangle or a shape.
std::shared_ptr<Sprite> ReadSprite(const json& j, JsonPath& path, const LoadContext& context,
                                   AtlasImage& sharedImage, float defaultPpu, bool inAtlas) {
    if (!j.is_object())
        FailAt(path, "a sprite object", &j);
    // Inside an atlas a sprite has a name but no "image" or "pixelsPerUnit": those two belong to
    // the atlas and hold for all its image sprites.
    if (inAtlas) {
        reflect::CheckKeys(
            j, {"name", "rect", "pivot", "border", "shape", "size", "radius", "points", "color"},
            path);
    } else {
        reflect::CheckKeys(j,
                           {"image", "rect", "pivot", "border", "pixelsPerUnit", "shape", "size",
                            "radius", "points", "color"},
                           path);
    }
    Vec2 pivot{0.5f, 0.5f};
    if (const json* p = reflect::OptionalMember(j, "pivot")) {
        JsonPath::Scope s(path, "pivot");
        pivot = ReadAs<Vec2>(*p, path);
    }
    auto sprite = std::make_shared<Sprite>();
    if (reflect::OptionalMember(j, "shape") != nullptr) {
        // The presence of "shape" decides which sort of sprite this is. Settings of the other sort
        // are refused by name, here and below, so that they are not silently ignored.
        for (const char* key : {"image", "rect", "pixelsPerUnit", "border"}) {
            if (const json* k = reflect::OptionalMember(j, key)) {
                JsonPath::Scope s(path, key);
                FailAt(path, "no image settings in a shape sprite", k);
            }
        }
        sprite->SetShape(ReadShape(j, path), pivot);
        return sprite;
    }
    for (const char* key : {"size", "radius", "points", "color"}) {
        if (const json* k = reflect::OptionalMember(j, key)) {
            JsonPath::Scope s(path, key);
            FailAt(path, "no shape settings in an image sprite (give \"shape\")", k);
        }
    }
    float ppu = defaultPpu;
    if (const json* p = reflect::OptionalMember(j, "pixelsPerUnit")) {
        JsonPath::Scope s(path, "pixelsPerUnit");
        ppu = PositiveNumber(*p, path);
    }
    // A sprite of its own fills sharedImage from its file, and an atlas passes it in already
    // filled, so the code below serves both.
    if (!inAtlas) {
        const json& image = reflect::Member(j, "image", path);
        JsonPath::Scope s(path, "image");
        // The path is tested before the file is read, so a name that leaves the folder never
        // reaches ReadBeside.
        if (!image.is_string() || !Catalog::IsSafeRelativePath(image.get_ref<const std::string&>()))
            FailAt(path, "a relative file name of a PNG image beside this file", &image);
        std::string bytes;
        try {
            bytes = context.ReadBeside(image.get_ref<const std::string&>());
        } catch (const ContentError&) {
            FailAt(path, "the name of a readable PNG file beside this file", &image);
        }
        // Decoded as PNG whatever the file's extension. One rectangle unit is one pixel here,
        // hence the scale of 1.
        sharedImage.texture = DecodePng(bytes, path, &image);
        sharedImage.scale = 1.f;
        sharedImage.size = Vec2{static_cast<float>(sharedImage.texture->width),
                                static_cast<float>(sharedImage.texture->height)};
    }
    if (!sharedImage.texture)
        FailAt(path, "an \"image\" for the atlas (its sprites are rectangles of it)");
    const std::shared_ptr<const Texture>& texture = sharedImage.texture;
    const float k = sharedImage.scale;
    // Without a "rect" a sprite of its own shows the whole image; in an atlas one is required.
    Rect rect{0.f, 0.f, sharedImage.size.x, sharedImage.size.y};
    if (const json* r = reflect::OptionalMember(j, "rect")) {
        JsonPath::Scope s(path, "rect");
        rect = ReadAs<Rect>(*r, path);
        // Checked in the rectangles' own units, before scaling. In a 64x64 image, x 40 with width
        // 30 reaches 70 and is refused, while width 24 ends exactly at the edge and is allowed.
        if (rect.x < 0.f || rect.y < 0.f || !(rect.width > 0.f) || !(rect.height > 0.f) ||
            rect.x + rect.width > sharedImage.size.x || rect.y + rect.height > sharedImage.size.y)
            FailAt(path,
                   fmt::format("a rectangle inside the {}x{} image", sharedImage.size.x,
                               sharedImage.size.y),
                   r);
    } else if (inAtlas) {
        FailAt(path, "a \"rect\" or a \"shape\"");
    }
    Rect border;
    bool hasBorder = false;
    if (const json* b = reflect::OptionalMember(j, "border")) {
        JsonPath::Scope s(path, "border");
        border = ReadAs<Rect>(*b, path);
        // The Rect is only a carrier for four numbers here: x is left, y is bottom, width is right
        // and height is top. So the sums test that opposite borders fit together: in a sprite 32
        // wide, left 20 and right 12 pass, left 20 and right 13 do not.
        if (border.x < 0.f || border.y < 0.f || border.width < 0.f || border.height < 0.f ||
            border.x + border.width > rect.width || border.y + border.height > rect.height)
            FailAt(path, "a border [left, bottom, right, top] of pixels inside the sprite", b);
        hasBorder = true;
    }
    if (k != 1.f) {
        // Into the texture's pixels; rounding may not carry a rectangle past the texture's edge.
        const float tw = static_cast<float>(texture->width);
        const float th = static_cast<float>(texture->height);
        // The position is limited first, because the limits on the width and height below are
        // measured from it.
        rect.x = std::min(rect.x * k, tw);
        rect.y = std::min(rect.y * k, th);
        rect.width = std::min(rect.width * k, tw - rect.x);
        rect.height = std::min(rect.height * k, th - rect.y);
        border = Rect{border.x * k, border.y * k, border.width * k, border.height * k};
    }
    // The pixels per unit grow with the rectangle, which keeps the world size. At scale 2 a 20
    // unit wide rectangle becomes 40 pixels at 200 per unit instead of 20 at 100, and both make
    // 0.2.
    sprite->SetImage(texture, rect, pivot, ppu * k);
    if (hasBorder)
        sprite->SetBorder({border.x, border.y, border.width, border.height});
    return sprite;
}

}  // namespace

// Creates the object named by "type" and then fills it in place from "fields". Without "fields" it
// keeps the values it was created with.
std::shared_ptr<Asset> LoadDataAsset(const LoadContext& context) {
    json doc = context.ParseJson();
    JsonPath path;
    if (!doc.is_object())
        FailAt(path, "a data asset {\"type\", \"fields\"}", &doc);
    reflect::CheckKeys(doc, {"type", "fields"}, path);
    const json& typeName = reflect::Member(doc, "type", path);
    const reflect::TypeInfo* type = nullptr;
    {
        JsonPath::Scope s(path, "type");
        if (typeName.is_string())
            type = reflect::Registry::Find(typeName.get_ref<const std::string&>());
        // The class must be known to the registry, derive from DataAsset and be creatable. The
        // null test has to come first, since the others use the pointer.
        if (type == nullptr || !type->IsA(reflect::TypeOf<DataAsset>()) || !type->CanCreate())
            FailAt(path, "the name of a described data asset class", &typeName);
    }
    auto asset = std::dynamic_pointer_cast<DataAsset>(type->CreateObject());
    if (!asset)
        FailAt(path, "the name of a described data asset class", &typeName);
    if (const json* fields = reflect::OptionalMember(doc, "fields")) {
        // Labelled with the file's path, so that reference problems and later reads name this
        // file. It lives only for this read, as ReadFields gets a plain pointer to it.
        DataContext data(context.filePath());
        JsonPath::Scope s(path, "fields");
        reflect::ReadFields(type->FromObject(asset.get()), *type, *fields, &data, path);
    }
    return asset;
}

std::shared_ptr<Asset> LoadTextAsset(const LoadContext& context) {
    return std::make_shared<TextAsset>(context.ReadText());
}

// The extension picks the form: a bare .png or .svg becomes one sprite over the whole picture with
// a centred pivot and 100 pixels per unit, and anything else is parsed as a JSON description.
std::shared_ptr<Asset> LoadSpriteAsset(const LoadContext& context) {
    JsonPath path;
    std::shared_ptr<const Texture> image;
    AtlasImage none;
    if (EndsWith(context.filePath(), ".png")) {
        image = DecodePng(context.ReadText(), path, nullptr);
        auto sprite = std::make_shared<Sprite>();
        sprite->SetImage(
            image,
            Rect{0.f, 0.f, static_cast<float>(image->width), static_cast<float>(image->height)},
            Vec2{0.5f, 0.5f}, 100.f);
        return sprite;
    }
    if (EndsWith(context.filePath(), ".svg")) {
        // Drawn at the screen's pixel scale; the sprite keeps its size in world units.
        const float scale = VectorArtScale();
        image = DecodeSvg(context.ReadText(), scale, path, nullptr);
        auto sprite = std::make_shared<Sprite>();
        // The scale is in both the texture size and the pixels per unit, so it cancels out: a 200
        // unit wide document at scale 2 is 400 pixels at 200 per unit, which is 2 world units, as
        // at scale 1.
        sprite->SetImage(
            image,
            Rect{0.f, 0.f, static_cast<float>(image->width), static_cast<float>(image->height)},
            Vec2{0.5f, 0.5f}, 100.f * scale);
        return sprite;
    }
    json doc = context.ParseJson();
    return ReadSprite(doc, path, context, none, 100.f, false);
}

// Decodes the picture once and lets every image sprite share that texture. The image and the
// pixels per unit are read before the sprites because ReadSprite needs both. One bad sprite fails
// the whole atlas.
std::shared_ptr<Asset> LoadAtlasAsset(const LoadContext& context) {
    json doc = context.ParseJson();
    JsonPath path;
    if (!doc.is_object())
        FailAt(path, "an atlas {\"image\", \"pixelsPerUnit\", \"sprites\"}", &doc);
    reflect::CheckKeys(doc, {"image", "pixelsPerUnit", "sprites"}, path);
    AtlasImage image;
    // Optional, since an atlas made of shapes alone needs no picture; ReadSprite fails if an image
    // sprite then asks for one.
    if (const json* img = reflect::OptionalMember(doc, "image")) {
        JsonPath::Scope s(path, "image");
        if (!img->is_string() || !Catalog::IsSafeRelativePath(img->get_ref<const std::string&>()))
            FailAt(path, "a relative file name of a PNG or SVG image beside this file", img);
        const std::string& name = img->get_ref<const std::string&>();
        std::string bytes;
        try {
            bytes = context.ReadBeside(name);
        } catch (const ContentError&) {
            FailAt(path, "the name of a readable PNG or SVG file beside this file", img);
        }
        if (EndsWith(name, ".svg")) {
            // The scale is kept beside the texture so that ReadSprite converts with the same value
            // the picture was drawn at.
            image.scale = VectorArtScale();
            image.texture = DecodeSvg(bytes, image.scale, path, img, &image.size);
        } else {
            image.texture = DecodePng(bytes, path, img);
            image.size = Vec2{static_cast<float>(image.texture->width),
                              static_cast<float>(image.texture->height)};
        }
    }
    float ppu = 100.f;
    if (const json* p = reflect::OptionalMember(doc, "pixelsPerUnit")) {
        JsonPath::Scope s(path, "pixelsPerUnit");
        ppu = PositiveNumber(*p, path);
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    const json& sprites = reflect::Member(doc, "sprites", path);
    JsonPath::Scope s(path, "sprites");
    if (!sprites.is_array())
        FailAt(path, "a list of sprites", &sprites);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        JsonPath::Scope e(path, i);
        const json& sj = sprites[i];
        if (!sj.is_object())
            FailAt(path, "a sprite object", &sj);
        // The name is checked before the rest of the sprite is read, and its path scope closes
        // first, so errors from ReadSprite point at the sprite and not at its name.
        const json& name = reflect::Member(sj, "name", path);
        {
            JsonPath::Scope n(path, "name");
            // Brackets are refused because they delimit the sprite's name in the key built below.
            if (!name.is_string() || name.get_ref<const std::string&>().empty() ||
                name.get_ref<const std::string&>().find_first_of("[]") != std::string::npos)
                FailAt(path, "a sprite name (a text without [ or ])", &name);
            if (atlas->GetSprite(name.get_ref<const std::string&>()))
                FailAt(path, "a sprite name no other sprite of the atlas has", &name);
        }
        auto sprite = ReadSprite(sj, path, context, image, ppu, true);
        sprite->SetName(name.get<std::string>());
        // The atlas's key followed by the name in brackets: sprite "star" in the atlas "Icons"
        // gets "Icons[star]".
        sprite->SetKey(fmt::format("{}[{}]", context.entry().key(), name.get<std::string>()));
        atlas->Add(name.get<std::string>(), std::move(sprite));
    }
    return atlas;
}

}  // namespace engine::content
