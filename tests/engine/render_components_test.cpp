// Render component models: reading them from templates, render textures, sprite and line
// geometry, camera settings, particles, materials and sorting layers.
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetKinds.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/content_fixture.h"

using namespace engine;
using content_test::ContentTest;

namespace {

// Takes a path relative to the object, such as "Canvas/Mirror". A missing child throws with its
// path, which ends the test with a readable message instead of a null dereference and lets callers
// chain on the returned reference.
GameObject& Child(GameObject& go, const char* path) {
    Transform* t = go.transform().Find(path);
    if (t == nullptr)
        throw std::runtime_error(std::string("no child ") + path);
    return t->gameObject();
}

// Compares x and y only. The z values that callers pass are not looked at, so a change in depth
// would go unnoticed here.
void ExpectBounds(const Bounds& b, Vec3 min, Vec3 max) {
    EXPECT_NEAR(b.min().x, min.x, 1e-4f);
    EXPECT_NEAR(b.min().y, min.y, 1e-4f);
    EXPECT_NEAR(b.max().x, max.x, 1e-4f);
    EXPECT_NEAR(b.max().y, max.y, 1e-4f);
}

using RenderComponentsTest = ContentTest;

TEST_F(RenderComponentsTest, TemplatesSetEveryRenderFieldAndShareOneRenderTexture) {
    // The cast gives null if the address holds another kind of asset, and the assertion then
    // prints the log, where loading problems can be seen.
    auto tmpl = std::dynamic_pointer_cast<ObjectTemplate>(
        content::AssetDatabase::LoadAddress("RenderParts"));
    ASSERT_TRUE(tmpl) << log_->Dump();
    auto root = Instantiate(*tmpl);

    auto cam = Child(*root, "Eye").GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 3.f);
    EXPECT_FLOAT_EQ(cam->depth(), 2.f);
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Nothing);
    // 6 is binary 110, so bits 1 and 2 are set and bit 0 is not; the checks below read the mask
    // layer by layer.
    EXPECT_EQ(cam->cullingMask(), 6);
    EXPECT_TRUE(cam->Sees(1) && cam->Sees(2));
    EXPECT_FALSE(cam->Sees(0));
    ASSERT_TRUE(cam->targetTexture());
    // The camera draws at the texture's size, not the screen's.
    EXPECT_FLOAT_EQ(cam->pixelWidth(), 64.f);
    // 64 / 32 = 2, the texture's own proportions.
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);

    auto sign = Child(*root, "Sign").GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sign && sign->sprite());
    EXPECT_EQ(sign->color(), (Color{1.f, 0.f, 0.f, 0.5f}));
    EXPECT_TRUE(sign->flipX());
    EXPECT_EQ(sign->sortingLayerName(), "Foreground");
    EXPECT_EQ(sign->sortingOrder(), 3);
    EXPECT_EQ(sign->sharedMaterial()->blendMode(), BlendMode::Additive);

    auto screen = Child(*root, "Screen").GetComponent<SpriteRenderer>();
    auto mirror = Child(*root, "Canvas/Mirror").GetComponent<RawImage>();
    ASSERT_TRUE(screen && mirror);
    // The sprite renderer and the raw image must hold the very texture the camera draws into.
    // Equal copies would not do, because what the camera draws would never appear in them.
    EXPECT_EQ(screen->texture(), cam->targetTexture());
    EXPECT_EQ(mirror->texture(), cam->targetTexture());
    EXPECT_EQ(mirror->uvRect(), (Rect{0.f, 0.f, 0.5f, 1.f}));
    // 64 x 32 pixels at 32 per unit.
    ExpectBounds(screen->bounds(), {-1.f, -0.5f, 0.f}, {1.f, 0.5f, 0.f});

    auto trail = Child(*root, "Trail").GetComponent<LineRenderer>();
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), (Vec3{1.f, 1.f, 0.f}));
    EXPECT_EQ(trail->startColor(), Color::red());
    EXPECT_FLOAT_EQ(trail->endWidth(), 0.4f);

    auto sparks = Child(*root, "Sparks").GetComponent<ParticleSystem>();
    ASSERT_TRUE(sparks);
    EXPECT_FLOAT_EQ(sparks->duration, 0.5f);
    EXPECT_FALSE(sparks->loop);
    EXPECT_TRUE(sparks->isPlaying());  // plays on awake, with its burst
    EXPECT_EQ(sparks->particleCount(), 4);

    auto timer = Child(*root, "Canvas/Timer").GetComponent<Image>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->type(), ImageType::Filled);
    EXPECT_EQ(timer->fillMethod(), FillMethod::Radial360);
    EXPECT_EQ(timer->fillOrigin(), 2);
    EXPECT_FALSE(timer->fillClockwise());
    EXPECT_FLOAT_EQ(timer->fillAmount(), 0.3f);
}

TEST_F(RenderComponentsTest, AMalformedRenderTextureFileIsOneErrorNamingTheField) {
    try {
        content::AssetDatabase::LoadAddress("BadTarget");
        // Reached only if loading did not throw, which makes a silent success a failure of the
        // test.
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        // Searches for part of the message: the file, the path of the field inside it and the
        // start of the rule it broke. The rest of the wording may change freely.
        EXPECT_NE(std::string(e.what()).find("bad.json: $.width: expected a whole number from 1"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(RenderComponentsTest, ReleasingAndRemakingARenderTextureClearsIt) {
    RenderTexture rt(4, 2);
    EXPECT_FALSE(rt.IsCreated());
    rt.Clear(Color::red());
    EXPECT_EQ(rt.pixels().rgba[0], 255);
    const auto before = rt.version();
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    // Releasing also raises the version, so anyone who remembered the earlier number can tell that
    // the contents are no longer the same.
    EXPECT_GT(rt.version(), before);
    ASSERT_TRUE(rt.Create());
    // Four bytes for each of the 4 x 2 pixels make 32. They must all be zero, so none of the red
    // from before the release survives.
    EXPECT_EQ(rt.pixels().rgba.size(), 4u * 2u * 4u);
    for (auto b : rt.pixels().rgba)
        ASSERT_EQ(b, 0);
    // A new size drops the old pixels.
    rt.Clear(Color::white());
    rt.SetSize(8, 8);
    EXPECT_FALSE(rt.IsCreated());
    // The new size is already reported although the texture was not created again by an explicit
    // call.
    EXPECT_EQ(rt.pixels().width, 8);
    // A width of 0 is raised to 1 instead of giving an empty texture.
    EXPECT_EQ(RenderTexture(0, 99999).width(), 1);
}

TEST_F(RenderComponentsTest, SpriteBoundsFollowPivotFlipsAndTheTransform) {
    auto sprite = std::make_shared<Sprite>();
    VectorShape shape;
    shape.size = {2.f, 1.f};
    // With the pivot in a corner a flip moves the bounds to the other side of the origin: x from
    // 0..2 becomes -2..0. With a centred pivot the flipped bounds would be the same and the cases
    // would prove nothing.
    sprite->SetShape(shape, Vec2{0.f, 0.f});  // pivot at the lower left
    auto go = GameObject::Create("S");
    auto r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    struct Case {
        bool flipX, flipY;
        Vec3 min, max;
    };
    for (const Case& c : {Case{false, false, {0, 0, 0}, {2, 1, 0}},
                          Case{true, false, {-2, 0, 0}, {0, 1, 0}},
                          Case{false, true, {0, -1, 0}, {2, 0, 0}}}) {
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        ExpectBounds(r->bounds(), c.min, c.max);
    }
    // Undoes the last case of the loop, whose flipX was already false, so the transform is tested
    // on an unflipped sprite.
    r->SetFlipY(false);
    go->transform().SetPosition({1.f, 1.f, 0.f});
    go->transform().SetLocalScale({2.f, 2.f, 1.f});
    go->transform().SetEulerAngles({0.f, 0.f, 90.f});
    // Scaling gives 4 x 2, the quarter turn maps (x, y) to (-y, x) and so covers x -2..0 and y
    // 0..4, and moving by (1, 1) gives x -1..1 and y 1..5. Any other order of the three would give
    // other numbers.
    ExpectBounds(r->bounds(), {-1.f, 1.f, 0.f}, {1.f, 5.f, 0.f});
}

TEST_F(RenderComponentsTest, LinePointsAreSetAppendedAndPlacedInWorldSpace) {
    auto go = GameObject::Create("L");
    go->transform().SetPosition({10.f, 0.f, 0.f});
    auto line = go->AddComponent<LineRenderer>();
    // Makes two points, of which only the second is set below. The first stays at zero, and the
    // bounds further down count on it.
    line->SetPositionCount(2);
    line->SetPosition(1, {1.f, 2.f, 0.f});
    line->AddPosition({3.f, 0.f, 0.f});
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPosition(3, {9.f, 9.f, 9.f});  // out of range: logged, nothing changes
    EXPECT_TRUE(log_->Contains(LogType::Error, "out of bounds"));
    // Reading past the end gives zero, which also shows that the refused write did not add a
    // fourth point.
    EXPECT_EQ(line->GetPosition(3), Vec3::zero());
    // World space is the default: the points are taken as they are, although the object stands at
    // x = 10. Switching it off adds the object's position, so 1 becomes 11.
    EXPECT_EQ(line->WorldPositions()[1], (Vec3{1.f, 2.f, 0.f}));
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPositions()[1], (Vec3{11.f, 2.f, 0.f}));
    line->SetWidth(1.f);
    // The points are now at x 10, 11 and 13 and y 0 to 2; half the width of 1 is added on every
    // side.
    ExpectBounds(line->bounds(), {9.5f, -0.5f, 0.f}, {13.5f, 2.5f, 0.f});
    // A negative count is treated as 0 and empties the line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

// A setting added to CopyFrom should get a line in both halves of this test: a distinctive value
// on the source, then a check on the target.
TEST_F(RenderComponentsTest, CopyFromTakesTheSettingsButNotThePlace) {
    auto a = GameObject::Create("A")->AddComponent<Camera>();
    auto b = GameObject::Create("B")->AddComponent<Camera>();
    b->transform().SetPosition({5.f, 0.f, -10.f});
    a->SetOrthographicSize(7.f);
    a->SetDepth(-1.f);
    a->SetClearFlags(CameraClearFlags::Depth);
    a->SetBackgroundColor(Color::green());
    a->SetCullingMask(1 << 8);
    a->SetRect({0.f, 0.5f, 1.f, 0.5f});
    a->SetTargetTexture(std::make_shared<RenderTexture>(10, 10));
    b->CopyFrom(*a);
    EXPECT_FLOAT_EQ(b->orthographicSize(), 7.f);
    EXPECT_FLOAT_EQ(b->depth(), -1.f);
    EXPECT_EQ(b->clearFlags(), CameraClearFlags::Depth);
    EXPECT_EQ(b->backgroundColor(), Color::green());
    EXPECT_EQ(b->cullingMask(), 1 << 8);
    EXPECT_EQ(b->rect(), a->rect());
    // The texture is shared, not duplicated, so both cameras draw into the same one.
    EXPECT_EQ(b->targetTexture(), a->targetTexture());
    EXPECT_EQ(b->transform().position(), (Vec3{5.f, 0.f, -10.f}));
}

TEST_F(RenderComponentsTest, ParticlesEmitLiveAndFadeThenTheSystemStops) {
    auto go = GameObject::Create("P");
    auto ps = go->AddComponent<ParticleSystem>();  // plays on awake
    // Without this the system would start over when its duration ends, and the stop checked below
    // would not come.
    ps->loop = false;
    ps->duration = 1.f;
    ps->emissionRate = 10.f;
    ps->startLifetime = 0.5f;
    ps->startSize = 1.f;
    ps->endSize = 0.f;
    ps->startColor = Color::white();
    ps->endColor = Color::clear();
    ASSERT_TRUE(ps->isPlaying());
    ps->Simulate(0.25f);
    // A rate of 10 over 0.25 seconds is 2.5 particles, and only whole ones appear.
    EXPECT_EQ(ps->particleCount(), 2);
    // Half-way through its life a particle is half its size, half transparent.
    Particle p;
    // A particle built by hand fixes the age exactly: 0.25 of 0.5 is half a life, so size 1 to 0
    // gives 0.5 and alpha 1 to 0 gives 0.5.
    p.lifetime = 0.5f;
    p.age = 0.25f;
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 0.5f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).a, 0.5f);
    // Three more steps bring the total to 1 second, the whole duration. Emission ends there, but
    // particles born in the last half second are still within their lifetime.
    for (int i = 0; i < 3; ++i)
        ps->Simulate(0.25f);
    EXPECT_FALSE(ps->isPlaying());  // duration over
    EXPECT_TRUE(ps->IsAlive());     // particles still flying
    EXPECT_GT(ps->particleCount(), 0);
    // One full lifetime after the last emission nothing can be left, and only then does the system
    // count as stopped.
    ps->Simulate(0.5f);
    EXPECT_TRUE(ps->isStopped());
    // Stop keeps the particles; Clear removes them.
    ps->Play();
    ps->Emit(3);
    ps->Stop();
    // Exactly 3, because the earlier particles have died and no time passes between Play and Stop
    // in which the rate could add others.
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderComponentsTest, ParticlesRepeatWithTheirSeedAndLeaveTheGameRandomAlone) {
    auto make = [] {
        auto ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
        // Drops whatever playing on awake produced, so that both systems start from the same five
        // particles.
        ps->Clear();
        ps->Emit(5);
        ps->Simulate(0.1f);
        return ps;
    };
    Random::InitState(42);
    // This is the first number the game's generator gives after seeding with 42. The seed is set
    // again below, and the same number must come out after two systems have run; a single draw by
    // either of them would shift it.
    const float expected = Random::value();
    Random::InitState(42);
    auto a = make();
    auto b = make();
    EXPECT_FLOAT_EQ(Random::value(), expected);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

TEST_F(RenderComponentsTest, RenderersOwnACopyOfTheirMaterialOnlyWhenAskedFor) {
    auto a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    auto shared = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() is what gives the renderer its own copy, so even a call meant only for
    // reading separates it from the others. Use sharedMaterial() where the shared one should stay
    // in use.
    a->material()->SetFloat("_Cut", 0.5f);
    // From here on sharedMaterial() of this renderer returns its own copy too, while the other
    // renderer still holds the common one.
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_Cut"), 0.5f);
    EXPECT_FALSE(shared->HasProperty("_Cut"));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Finding a shader by the same name twice gives the same object, so shaders can be compared by
    // identity.
    EXPECT_EQ(Shader::Find("Sprites/Default"), shared->shader());
}

TEST_F(RenderComponentsTest, UnknownMaterialAndLayerNamesFallBackAndWarnOnce) {
    auto r = GameObject::Create("R")->AddComponent<SpriteRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Custom/Glitter")));
    r->SetSortingLayerName("Nowhere");
    // Repeats the lookups because both fallbacks sit on paths that may be asked again and again;
    // three rounds must still leave just one warning for each unknown name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r->sharedMaterial()->blendMode(), BlendMode::Alpha);
        EXPECT_EQ(r->sortingLayerValue(), SortingLayer::GetLayerValueFromName("Default"));
    }
    EXPECT_EQ(log_->Count(LogType::Warning), 2u) << log_->Dump();
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Custom/Glitter"));
    EXPECT_TRUE(log_->Contains(LogType::Warning, "Nowhere"));
    // A repeated name is kept once, at its first place, and "Default" is put in front even though
    // the list does not contain it.
    SortingLayer::SetLayers({"Back", "Front", "Back"});
    EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default", "Back", "Front"}));
}

TEST_F(RenderComponentsTest, TweensFadeASpriteRendererThroughItsColour) {
    auto r = GameObject::Create("R")->AddComponent<SpriteRenderer>();
    // Every channel has a different value, so a tween that overwrote the whole colour instead of
    // its alpha would show in the green check.
    r->SetColor({0.2f, 0.4f, 0.6f, 1.f});
    DOFade(*r, 0.f, 1.f);
    Step(61);
    EXPECT_NEAR(r->color().a, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(r->color().g, 0.4f);
}

}  // namespace
