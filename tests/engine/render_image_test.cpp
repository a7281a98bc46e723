// Drawing, looked at: the test scene against a committed picture, sorting that changes the
// picture, render textures, clear flags, image effects, large textured quads, fills and text.
//
// To make the reference pictures again after a deliberate change of the drawing:
//   TRICKBOX_UPDATE_REFERENCES=1 ./build/tests_engine --gtest_filter='RenderImage*'
// and look at tests/engine/images/*.png before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/host/CommandLine.h"
#include "engine/host/Host.h"
#include "engine/render/ImageEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/render/RichText.h"
#include "tests/engine/content_fixture.h"
#include "tests/support/RenderScene.h"

using namespace engine;
using content_test::ContentTest;
using trickbox::testing::BuildRenderScene;
using trickbox::testing::DrawSoftware;

namespace {

namespace fs = std::filesystem;

// The compiler puts the path of this source file into __FILE__, so the pictures are looked up in
// the source tree and not beside the test program. If that path is relative, it is resolved
// against the directory the tests are run from.
fs::path ImagesDir() {
    return fs::path(__FILE__).parent_path() / "images";
}

// Four bytes a pixel (red, green, blue, alpha), rows from the top, with no padding between rows,
// so a row is w * 4 bytes.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // There is no range check: x must be in [0, w) and y in [0, h). The pointer goes into px, so
    // the Picture has to outlive it. In a picture 180 wide, (3, 2) starts at byte (2 * 180 + 3) *
    // 4 = 1452.
    const std::uint8_t* at(int x, int y) const {
        return px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    }
};

std::optional<Picture> ReadPng(const fs::path& path) {
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the result has the same
    // layout as a drawn picture; the file's own channel count in n is not used. A missing or
    // undecodable file gives null.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (data == nullptr)
        return std::nullopt;
    // The bytes are copied because stb owns its buffer, which is freed on the next line. The cast
    // comes first so that the whole product is worked out in size_t.
    Picture p{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(data);
    return p;
}

// Pixels whose largest channel difference is above `tolerance`.
int DifferentPixels(const Picture& a, const Picture& b, int tolerance) {
    // Pictures of different sizes count as one more than all of a's pixels, which is above any
    // share of them. Returning here also keeps the loop below from reading past the end of b.
    if (a.w != b.w || a.h != b.h)
        return a.w * a.h + 1;
    int bad = 0;
    for (std::size_t i = 0; i < a.px.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(a.px[i + c]) - int(b.px[i + c])));
        // A pixel counts once however many of its channels differ, and alpha is one of them. With
        // a tolerance of 24, a difference of 24 still passes and 25 counts.
        bad += d > tolerance ? 1 : 0;
    }
    return bad;
}

constexpr int kTolerance = 24;       // per channel, for anti-aliasing differences
// The share of pixels that may be over the tolerance. For 180 x 320 that is 0.003 * 57600 = 172.8,
// cut to 172, so 173 differing pixels fail.
constexpr double kMaxBadShare = 0.003;

class RenderImageTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Set after the base class has set up. The reference picture is compared at this size, so
        // changing it means making the reference again; tests that need another size set it
        // themselves before drawing.
        Screen::SetSize(180, 320);
    }
    // Each call draws the scene as it stands now, render textures included, so a test has to call
    // it after a change and before looking at the pixels. The picture is labelled with the current
    // Screen size, which at() relies on to find its rows.
    Picture Draw() { return {Screen::width(), Screen::height(), DrawSoftware()}; }

    // Compares with the reference, or writes it when asked to.
    void ExpectMatches(const Picture& p, const char* name) {
        const fs::path path = ImagesDir() / name;
        // Being set is what counts, so an empty value or 0 also turns this on. Nothing is compared
        // in this mode: the picture just drawn becomes the reference.
        if (std::getenv("TRICKBOX_UPDATE_REFERENCES") != nullptr) {
            fs::create_directories(ImagesDir());
            ASSERT_TRUE(render::WritePng(path.string(), p.w, p.h, p.px.data(), p.w * 4));
            return;
        }
        auto ref = ReadPng(path);
        // A fatal assertion leaves this function only; the test that called it carries on with its
        // next line.
        ASSERT_TRUE(ref) << "no reference picture " << path << " (see the top of this file)";
        const int bad = DifferentPixels(p, *ref, kTolerance);
        if (bad > static_cast<int>(kMaxBadShare * p.w * p.h)) {
            // The prefix keeps the failing picture apart from the reference, and it goes to the
            // temporary directory so the source tree stays as it was. The result of the write is
            // ignored, because the mismatch has to be reported either way.
            const auto out = fs::temp_directory_path() / (std::string("actual_") + name);
            (void)render::WritePng(out.string(), p.w, p.h, p.px.data(), p.w * 4);
            ADD_FAILURE() << bad << " pixels differ from " << path << "; this run's picture is " << out;
        }
    }
    // The pixel at a world point of the main camera (size 5, centred).
    const std::uint8_t* AtWorld(const Picture& p, float x, float y) {
        // An orthographic size is half the height of the view, so size 5 shows 10 units from top
        // to bottom. At 320 rows a unit is 32 pixels, across as well as down.
        const float unit = static_cast<float>(p.h) / 10.f;
        const int px = static_cast<int>(static_cast<float>(p.w) * 0.5f + x * unit);
        // World y goes up and rows go down, hence the minus. On 180 x 320 the point (0.1, 0.3)
        // becomes column 90 + 3.2 = 93 and row 160 - 9.6 = 150, both cut to whole numbers.
        const int py = static_cast<int>(static_cast<float>(p.h) * 0.5f - y * unit);
        return p.at(px, py);
    }
};

TEST_F(RenderImageTest, TheTestSceneLooksLikeItsReference) {
    auto parts = BuildRenderScene();
    const Picture p = Draw();
    ExpectMatches(p, "render_scene.png");
    // A drawing that falls back on something with a warning fails here even if its picture is
    // close enough to pass.
    EXPECT_EQ(log_->Count(LogType::Warning), 0u) << log_->Dump();
}

TEST_F(RenderImageTest, SwappingTwoSortingOrdersChangesThePicture) {
    auto parts = BuildRenderScene();
    const Picture before = Draw();
    // Red (order 2) is over green (order 1) where they overlap.
    const auto* overlap = AtWorld(before, 0.1f, 0.3f);
    EXPECT_GT(overlap[0], 200);
    EXPECT_LT(overlap[1], 100);
    // The two orders are exchanged and nothing else is touched, so any change in the second
    // picture comes from sorting alone.
    parts.red->SetSortingOrder(1);
    parts.green->SetSortingOrder(2);
    const Picture after = Draw();
    const auto* now = AtWorld(after, 0.1f, 0.3f);
    EXPECT_LT(now[0], 100);
    EXPECT_GT(now[1], 200);
    // So the reference comparison fails for the swapped picture.
    auto ref = ReadPng(ImagesDir() / "render_scene.png");
    // The file is read here whatever the update variable says, so this test needs a reference that
    // is already there. In a first update run, the scene test above writes it, as it comes earlier
    // in the file.
    ASSERT_TRUE(ref);
    EXPECT_GT(DifferentPixels(after, *ref, kTolerance), static_cast<int>(kMaxBadShare * after.w * after.h));
}

TEST_F(RenderImageTest, ACameraDrawsIntoItsTextureAndASpriteShowsIt) {
    auto parts = BuildRenderScene();
    const Picture p = Draw();
    // The texture holds the camera's picture: background at the corner, magenta in the middle.
    const Texture& t = parts.target->pixels();
    const auto* corner = &t.rgba[0];
    // The texture is 64 pixels wide, so row 32, column 32 starts at byte (32 * 64 + 32) * 4 =
    // 8320.
    const auto* middle = &t.rgba[(32u * 64u + 32u) * 4u];
    // 0.3 * 255 is 76.5, which is rounded up to 77. The checks on the texture itself are exact;
    // those on the screen below have some slack, as the sprite draws the texture again at its own
    // size.
    EXPECT_EQ(corner[2], 77);  // 0.3 blue
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(middle[2], 255);
    // ...and the sprite showing it, on screen at (-1.8, -2.6).
    const auto* shown = AtWorld(p, -1.8f, -2.6f);
    EXPECT_GT(shown[0], 200);
    EXPECT_GT(shown[2], 200);
    EXPECT_LT(shown[1], 60);
}

TEST_F(RenderImageTest, ATextureThatIsNotClearedKeepsEveryFrameDrawnIntoIt) {
    auto rt = std::make_shared<RenderTexture>(32, 32);
    auto eye = GameObject::Create("Eye")->AddComponent<Camera>();
    eye->transform().SetPosition({0.f, 0.f, -10.f});
    // The view is 2 units high on 32 rows, so a unit is 16 pixels: x = -0.5 falls on column 16 - 8
    // = 8 and x = 0.5 on column 24, the columns looked at below.
    eye->SetOrthographicSize(1.f);
    // This is the setting under test. With a clear before each frame, the second draw would wipe
    // out the first dot.
    eye->SetClearFlags(CameraClearFlags::Nothing);
    eye->SetTargetTexture(rt);
    auto dot = GameObject::Create("Dot")->AddComponent<SpriteRenderer>();
    dot->SetSprite(trickbox::testing::ShapeSprite(ShapeKind::Rectangle, {0.5f, 0.5f}));
    dot->transform().SetPosition({-0.5f, 0.f, 0.f});
    Draw();
    dot->transform().SetPosition({0.5f, 0.f, 0.f});
    Draw();
    // Alpha tells drawn pixels (255) from untouched ones (0) whatever their colour. The texture is
    // asked for its pixels on each call, so the same lambda still works after the texture is
    // released and made again.
    auto alphaAt = [&](int x, int y) { return rt->pixels().rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(8, 16), 255);   // first frame's dot
    EXPECT_EQ(alphaAt(24, 16), 255);  // second frame's dot
    EXPECT_EQ(alphaAt(16, 2), 0);     // never drawn: still clear
    // Released and made again, it starts clear.
    rt->Release();
    rt->Create();
    // No draw comes between making the texture and this look at it, so the zero shows the state of
    // a new texture and not of a cleared one.
    EXPECT_EQ(alphaAt(8, 16), 0);
}

// An image effect that counts its calls and writes the picture it gets with red and blue
// swapped, or writes nothing.
class SwapEffect : public Behaviour, public IImageEffect {
  public:
    int calls = 0;
    bool write = true;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Counted before the early return, so a call that writes nothing still shows in the count.
        ++calls;
        if (!write)
            return;
        const auto& in = source.pixels().rgba;
        auto& out = destination.pixels().rgba;
        // The loop is bounded by the source, so the destination must hold at least as many bytes.
        // Writing the bound as i + 3 < size handles an empty picture without an unsigned value
        // going below zero.
        for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
            // Red (255, 0, 0, 255) comes out as blue (0, 0, 255, 255); a fully transparent black
            // pixel stays as it is.
            out[i] = in[i + 2];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i];
            out[i + 3] = in[i + 3];
        }
        // The bytes were written straight into the texture, so the change is announced once, after
        // the last of them.
        destination.MarkChanged();
    }
};

TEST_F(RenderImageTest, ImageEffectsOnACameraWriteWhatItsTextureKeepsAndWhatShowsIt) {
    auto main = GameObject::Create("Main")->AddComponent<Camera>();
    main->transform().SetPosition({0.f, 0.f, -10.f});
    // Sets this camera's place in the drawing order. The check at the end needs the eye to have
    // filled its texture before this camera draws the sprite showing it.
    main->SetDepth(1.f);
    auto rt = std::make_shared<RenderTexture>(32, 32);
    auto eye = GameObject::Create("Eye")->AddComponent<Camera>();
    eye->transform().SetPosition({0.f, 0.f, -10.f});
    eye->SetOrthographicSize(1.f);
    // With a fully transparent background, all four channels are 0 wherever the dot is not, which
    // is what the corner check expects.
    eye->SetBackgroundColor({0.f, 0.f, 0.f, 0.f});
    eye->SetTargetTexture(rt);
    auto dot = GameObject::Create("Dot")->AddComponent<SpriteRenderer>();
    dot->SetSprite(trickbox::testing::ShapeSprite(ShapeKind::Rectangle, {0.5f, 0.5f}, {1.f, 0.f, 0.f, 1.f}));
    // The texture shown on screen by a sprite, where the main camera sees it.
    auto shown = GameObject::Create("Shown")->AddComponent<SpriteRenderer>();
    shown->SetTexture(rt);
    shown->transform().SetPosition({0.f, 3.f, 0.f});
    // Bit n of a culling mask stands for layer n, so the eye's mask of 1 takes in layer 0 and
    // leaves out layer 1. That keeps the eye from drawing the sprite that shows its own target.
    shown->gameObject().SetLayer(1);
    eye->SetCullingMask(1);  // the eye sees the dot only
    auto swap = eye->gameObject().AddComponent<SwapEffect>();
    auto px = [&](int x, int y) {
        const auto* p = &rt->pixels().rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    struct Case {
        const char* what;
        bool enabled, write;
        int calls;
        std::array<int, 4> middle;
    };
    // The middle pixel tells the three outcomes apart: blue when the effect swapped the red dot,
    // red when it was skipped, and zeros when it ran but wrote nothing. The last shows that the
    // source is not passed on in the effect's place.
    const Case cases[] = {
        {"an effect's picture is what the texture keeps", true, true, 1, {0, 0, 255, 255}},
        {"a disabled effect is skipped", false, true, 0, {255, 0, 0, 255}},
        {"an effect that writes nothing leaves the texture empty", true, false, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One effect component serves all the cases, so its count starts again for each.
        swap->calls = 0;
        swap->SetEnabled(c.enabled);
        swap->write = c.write;
        const Picture p = Draw();
        EXPECT_EQ(swap->calls, c.calls);
        EXPECT_EQ(px(16, 16), c.middle);
        EXPECT_EQ(px(1, 1), (std::array<int, 4>{0, 0, 0, 0}));
        // The sprite showing the texture shows the effect's picture in the same frame.
        const auto* onScreen = AtWorld(p, 0.f, 3.f);
        // In the empty case the sprite has nothing to show and the screen has main's background
        // there, a colour this test does not set, so only opaque results are compared.
        if (c.middle[3] == 255) {
            EXPECT_EQ(onScreen[0], c.middle[0]);
            EXPECT_EQ(onScreen[2], c.middle[2]);
        }
    }
}

// SDL's software renderer misplaces the picture of a triangle about 900 pixels or more across;
// the headless screen is 1080 x 1920, so a full-screen raw image must still show each pixel of
// its texture where it belongs.
TEST_F(RenderImageTest, ScreenSizedTexturedQuadsShowTheirPictureInPlace) {
    struct Case {
        int w, h;
    };
    // One size below the limit described above and two beyond it. The texture has the size of the
    // screen, so each texel belongs on the pixel with the same coordinates.
    for (Case c : {Case{180, 320}, Case{1000, 1000}, Case{1080, 1920}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        Screen::SetSize(c.w, c.h);
        auto rt = std::make_shared<RenderTexture>(c.w, c.h);
        // White dots on both sides of the quad's diagonal, rows from the top.
        const std::pair<int, int> dots[] = {{c.w * 45 / 100, c.h * 70 / 100},
                                            {c.w * 20 / 100, c.h * 15 / 100},
                                            {c.w * 85 / 100, c.h * 90 / 100}};
        auto& t = rt->pixels();
        // Each dot is a block of 5 x 5 opaque white pixels. On 1080 x 1920 the first is centred on
        // (486, 1344). All of them lie well inside the picture at each size, so the index needs no
        // range check.
        for (auto [x, y] : dots)
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    std::fill_n(&t.rgba[(static_cast<std::size_t>(y + dy) * c.w + x + dx) * 4], 4, 255);
        rt->MarkChanged();
        auto canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        auto image = GameObject::CreateUI("Image", &canvas->transform());
        auto& irt = dynamic_cast<RectTransform&>(image->transform());
        // Anchors at opposite corners of the parent and a size delta of zero stretch the image
        // over the whole canvas.
        irt.SetAnchorMin({0.f, 0.f});
        irt.SetAnchorMax({1.f, 1.f});
        irt.SetSizeDelta({0.f, 0.f});
        image->AddComponent<RawImage>()->SetTexture(rt);
        const Picture p = Draw();
        for (auto [x, y] : dots) {
            SCOPED_TRACE(::testing::Message() << "dot at " << x << ", " << y);
            // The dot reaches 2 pixels to each side, so a sideways shift of 3 or more misses its
            // centre. The looks 6 pixels away catch a dot that is smeared or drawn too wide.
            EXPECT_EQ(p.at(x, y)[0], 255);
            EXPECT_EQ(p.at(x + 6, y)[0], 0);
            EXPECT_EQ(p.at(x - 6, y)[0], 0);
        }
        // Removed at once so that this canvas is not still drawn, or laid over the new one, when
        // the next size is tried.
        Object::DestroyImmediate(canvas.get());
    }
}

TEST_F(RenderImageTest, FillsShowTheirShareFromTheirOrigin) {
    // On 100 x 100 pixels, coordinates read as percentages of the image.
    Screen::SetSize(100, 100);
    auto canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto go = GameObject::CreateUI("Fill", &canvas->transform());
    auto& rt = dynamic_cast<RectTransform&>(go->transform());
    rt.SetAnchorMin({0.f, 0.f});
    rt.SetAnchorMax({1.f, 1.f});
    rt.SetSizeDelta({0.f, 0.f});
    auto img = go->AddComponent<Image>();
    img->SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        int litX, litY, darkX, darkY;  // pixels (from the top-left) inside and outside the fill
    };
    // Horizontal 0.3 lights columns 0 to 29 from origin 0 and 70 to 99 from origin 1; vertical
    // from origin 0 lights the lowest 30 rows. Radial 0.3 is 108 degrees: (70, 20) lies about 34
    // degrees clockwise from the top, inside it, and (30, 20) about 326 degrees, outside. From the
    // bottom, clockwise leads to the left.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 10, 50, 50, 50},
        {FillMethod::Horizontal, 1, true, 0.3f, 90, 50, 50, 50},
        {FillMethod::Vertical, 0, true, 0.3f, 50, 90, 50, 50},
        {FillMethod::Radial360, 0, true, 0.3f, 70, 20, 30, 20},   // from the top, clockwise
        {FillMethod::Radial360, 0, false, 0.3f, 30, 20, 70, 20},  // anticlockwise
        {FillMethod::Radial360, 2, true, 0.25f, 30, 80, 70, 80},  // from the bottom
    };
    // One image is used for all cases, so each sets all four fill properties and nothing carries
    // over from the case before.
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        const Picture p = Draw();
        EXPECT_EQ(p.at(c.litX, c.litY)[0], 255) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_EQ(p.at(c.darkX, c.darkY)[0], 0) << static_cast<int>(c.method) << "/" << c.origin;
    }
}

TEST_F(RenderImageTest, CanvasGroupsFadeAndMasksClip) {
    Screen::SetSize(100, 100);
    auto canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto panel = GameObject::CreateUI("Panel", &canvas->transform());
    auto& prt = dynamic_cast<RectTransform&>(panel->transform());
    prt.SetSizeDelta({40.f, 40.f});
    panel->AddComponent<RectMask2D>();
    auto group = panel->AddComponent<CanvasGroup>();
    auto child = GameObject::CreateUI("Wide", &panel->transform());
    // The child is 100 wide in a panel 40 wide, so without the mask it would reach column 10. With
    // it, only about columns 30 to 70 remain.
    dynamic_cast<RectTransform&>(child->transform()).SetSizeDelta({100.f, 10.f});
    child->AddComponent<Image>();
    Picture p = Draw();
    EXPECT_EQ(p.at(50, 50)[0], 255);
    EXPECT_EQ(p.at(10, 50)[0], 0);  // outside the mask
    group->SetAlpha(0.5f);
    p = Draw();
    // White at half alpha over black is 127.5; the margin of 2 allows for rounding along the way.
    EXPECT_NEAR(p.at(50, 50)[0], 128, 2);
}

TEST_F(RenderImageTest, UnknownMaterialsDrawAsTheDefaultAndWarnOnce) {
    Screen::SetSize(50, 50);
    GameObject::Create("Eye")->AddComponent<Camera>()->transform().SetPosition({0.f, 0.f, -10.f});
    auto r = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    r->SetSprite(trickbox::testing::ShapeSprite(ShapeKind::Rectangle, {4.f, 4.f}));
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Custom/Sparkle")));
    Picture p = Draw();
    // The second frame is there for the count below: a warning given for each frame would make it
    // 2.
    p = Draw();
    EXPECT_EQ(p.at(25, 25)[0], 255);
    EXPECT_EQ(log_->Count(LogType::Warning), 1u) << log_->Dump();
}

// A five-pointed star is not convex: its arms are filled and the notches between them are not,
// whichever way round its points go.
TEST_F(RenderImageTest, AStarShapeKeepsTheNotchesBetweenItsArms) {
    Screen::SetSize(100, 100);
    auto eye = GameObject::Create("Eye")->AddComponent<Camera>();
    eye->transform().SetPosition({0.f, 0.f, -10.f});
    eye->SetOrthographicSize(1.f);  // 50 pixels a unit
    VectorShape star;
    star.kind = ShapeKind::Polygon;
    star.size = {1.8f, 1.8f};
    // Ten points, 36 degrees apart and starting at the top, with tips at radius 0.9 and inner
    // corners at 0.35 by turns.
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.f;
        const float r = i % 2 == 0 ? 0.9f : 0.35f;
        star.points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    auto r = GameObject::Create("Star")->AddComponent<SpriteRenderer>();
    for (bool reversed : {false, true}) {
        auto sprite = std::make_shared<Sprite>();
        VectorShape s = star;
        if (reversed)
            std::reverse(s.points.begin(), s.points.end());
        sprite->SetShape(s, {0.5f, 0.5f});
        r->SetSprite(sprite);
        const Picture p = Draw();
        // Turns an angle and a distance from the centre into a pixel and returns its red. Angle 90
        // at 0.75 units gives column 50 and row 50 - 37 = 13.
        auto at = [&](float angleDeg, float radius) {
            const float a = angleDeg * kDeg2Rad;
            return p.at(50 + static_cast<int>(std::cos(a) * radius * 50.f),
                        50 - static_cast<int>(std::sin(a) * radius * 50.f))[0];
        };
        EXPECT_GT(at(0.f, 0.f), 200) << reversed;
        for (int arm = 0; arm < 5; ++arm) {
            EXPECT_GT(at(90.f + 72.f * static_cast<float>(arm), 0.75f), 200) << "arm " << arm << reversed;
            // The inner corners lie at 54, 126 and so on, at radius 0.35. Radius 0.65 is outside
            // the star there but still inside the pentagon around its tips, whose sides are about
            // 0.73 from the centre, so filling the outline as if it were convex would fail.
            EXPECT_LT(at(54.f + 72.f * static_cast<float>(arm), 0.65f), 128) << "notch " << arm << reversed;
        }
    }
}

TEST(RichTextTest, TagsMakeRunsAndUnknownOrBrokenTagsAreHidden) {
    const Color base = Color::white();
    using render::TextRun;
    // A known tag with a bad value, such as #zz, is hidden and its text keeps the base colour. The
    // italic tag and a closing tag without an opening one vanish too, while angle brackets that
    // form no tag stay in the text.
    const struct {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", base, false, 10.f}}},
        {"a<color=#FF0000>b</color>c",
         {{"a", base, false, 10.f}, {"b", Color::red(), false, 10.f}, {"c", base, false, 10.f}}},
        {"<color=red><b>x</b></color>", {{"x", Color::red(), true, 10.f}}},
        {"<size=20>big</size>", {{"big", base, false, 20.f}}},
        {"<i>it</i> </color>", {{"it ", base, false, 10.f}}},
        {"<color=#zz>k</color>", {{"k", base, false, 10.f}}},
        {"1 < 2 <3>", {{"1 < 2 <3>", base, false, 10.f}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::ParseRichText(c.text, base, 10.f, false), c.runs) << c.text;
}

TEST_F(RenderImageTest, TheHeadlessHostDrawsOnlyTheFramesAskedFor) {
    const fs::path dir = fs::temp_directory_path() / "trickbox_shots";
    // Pictures left by an earlier run that stopped halfway would upset the checks for which files
    // exist; the clean-up at the end is not reached when an assertion above it fails.
    fs::remove_all(dir);
    auto parsed = host::ParseCommandLine({"--headless", "--screenshot", (dir / "one.png").string(),
                                          "--screenshot-at", "2", "--screenshot-every", "3",
                                          (dir / "all").string()});
    ASSERT_EQ(parsed.error, "");
    BuildRenderScene();
    auto runner = host::MakeHost(parsed.options, engine(), nullptr);
    ASSERT_TRUE(runner && !runner->windowed());
    for (int i = 0; i < 7; ++i)
        runner->Frame(engine());
    runner->Finish(engine());
    EXPECT_EQ(runner->picturesWritten(), 4);  // frame 2, and frames 0, 3, 6
    EXPECT_TRUE(fs::exists(dir / "one.png"));
    EXPECT_TRUE(fs::exists(dir / "all" / "frame_000006.png"));
    EXPECT_FALSE(fs::exists(dir / "all" / "frame_000001.png"));
    auto shot = ReadPng(dir / "one.png");
    ASSERT_TRUE(shot);
    // The picture file has the width of the screen set in SetUp.
    EXPECT_EQ(shot->w, 180);
    fs::remove_all(dir);
}

}  // namespace
