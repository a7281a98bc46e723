#pragma once
// A small scene that shows every kind of drawing, for the image tests and the drawing
// benchmark: tinted sprites in two sorting layers (two of them overlapping in one layer), an
// image sprite, a line, a posed skeleton, a particle burst, a render texture drawn by a second
// camera and shown by a sprite, and a canvas with a radial fill at 0.3, a label with a colour
// tag, a sliced-looking panel under a canvas group at half alpha and a rect mask.
//
// Needs the test content (tests/content) mounted for the skeleton's attachment sprite.
#include <memory>

#include <SDL.h>

#include "engine/content/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"

namespace trickbox::testing {

inline std::shared_ptr<engine::Sprite> ShapeSprite(engine::ShapeKind kind, engine::Vec2 size,
                                                   engine::Color color = engine::Color::white()) {
    engine::VectorShape s;
    s.kind = kind;
    s.size = size;
    s.cornerRadius = 0.2f;
    s.color = color;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetShape(s, {0.5f, 0.5f});
    return sprite;
}

// A 4 x 4 checker image sprite, 1 world unit wide.
inline std::shared_ptr<engine::Sprite> CheckerSprite() {
    auto tex = std::make_shared<engine::Texture>();
    tex->width = tex->height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool on = (x + y) % 2 == 0;
            tex->rgba.insert(tex->rgba.end(), {static_cast<std::uint8_t>(on ? 250 : 30),
                                               static_cast<std::uint8_t>(on ? 220 : 30),
                                               static_cast<std::uint8_t>(on ? 60 : 90), 255});
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->SetImage(tex, {0.f, 0.f, 4.f, 4.f}, {0.5f, 0.5f}, 4.f);
    return sprite;
}

struct RenderSceneParts {
    engine::Ref<engine::SpriteRenderer> red, green;  // overlapping, same layer
    engine::Ref<engine::Image> timer;
    engine::Ref<engine::Label> label;
    std::shared_ptr<engine::RenderTexture> target;
};

inline const char* kSceneSkeleton = R"({
  "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "x": 0.2, "y": 0.3, "rotation": 40} ],
  "slots": [ {"name": "body", "bone": "root", "attachment": "body", "color": "ffc080ff"},
             {"name": "arm", "bone": "arm", "attachment": "arm", "color": "80ff80ff"} ],
  "skins": [ {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "sprite": "Square"},
      {"slot": "arm", "name": "arm", "sprite": "Square"} ]} ]
})";

// Builds the scene for a screen of the current Screen size (made for 9:16).
inline RenderSceneParts BuildRenderScene() {
    using namespace engine;
    RenderSceneParts parts;
    auto camObj = GameObject::Create("Main Camera");
    camObj->transform().SetPosition({0.f, 0.f, -10.f});
    auto cam = camObj->AddComponent<Camera>();
    cam->SetOrthographicSize(5.f);
    cam->SetBackgroundColor({0.12f, 0.14f, 0.2f, 1.f});

    auto sprite = [](const char* name, std::shared_ptr<Sprite> s, Vec3 pos, Color tint,
                     const char* layer, int order) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(s));
        r->SetColor(tint);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    };
    // Background band, then two overlapping squares in Default, then a foreground ellipse drawn
    // over them although it comes first in the hierarchy.
    sprite("Front", ShapeSprite(ShapeKind::Ellipse, {1.2f, 1.2f}), {-0.6f, 2.6f, 0.f},
           {0.3f, 0.6f, 1.f, 0.8f}, "Foreground", 0);
    sprite("Band", ShapeSprite(ShapeKind::Rectangle, {5.6f, 1.f}), {0.f, 2.5f, 0.f},
           {0.4f, 0.4f, 0.45f, 1.f}, "Background", 10);
    parts.red = sprite("Red", ShapeSprite(ShapeKind::RoundedRectangle, {1.6f, 1.6f}),
                       {-0.4f, 0.5f, 0.f}, {1.f, 0.2f, 0.2f, 1.f}, "Default", 2);
    parts.green = sprite("Green", ShapeSprite(ShapeKind::Rectangle, {1.6f, 1.6f}),
                         {0.5f, 0.1f, 0.f}, {0.2f, 0.9f, 0.3f, 1.f}, "Default", 1);
    auto checker = sprite("Checker", CheckerSprite(), {1.8f, 1.6f, 0.f}, Color::white(), "Default", 0);
    checker->SetFlipX(true);

    auto lineObj = GameObject::Create("Line");
    auto line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{-2.4f, -1.2f, 0.f}, {-1.2f, -0.4f, 0.f}, {0.f, -1.2f, 0.f}, {1.2f, -0.4f, 0.f}});
    line->SetStartWidth(0.1f);
    line->SetEndWidth(0.3f);
    line->SetStartColor({1.f, 1.f, 0.f, 1.f});
    line->SetEndColor({1.f, 0.5f, 0.f, 1.f});
    line->SetSortingLayerName("Line");

    auto skelObj = GameObject::Create("Skeleton");
    skelObj->transform().SetPosition({1.6f, -1.f, 0.f});
    skelObj->transform().SetLocalScale({0.5f, 0.5f, 1.f});
    auto anim = skelObj->AddComponent<SkeletonAnimation>();
    anim->SetSkeletonData(SkeletonData::FromJson(kSceneSkeleton, "scene skeleton"));
    anim->Advance(0.f);
    skelObj->AddComponent<SkeletonRenderer>();

    auto sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({-1.6f, 1.8f, 0.f});
    auto ps = sparks->AddComponent<ParticleSystem>();
    ps->Clear();
    ps->startSpeed = 1.f;
    ps->startColor = {1.f, 0.9f, 0.3f, 1.f};
    ps->endColor = {1.f, 0.3f, 0.1f, 0.f};
    ps->Stop();
    ps->Emit(12);
    ps->Simulate(0.4f);

    // A second camera draws a magenta diamond into a texture; a sprite shows it.
    parts.target = std::make_shared<RenderTexture>(64, 64);
    auto eye = GameObject::Create("Texture Camera");
    eye->transform().SetPosition({50.f, 0.f, -10.f});
    auto eyeCam = eye->AddComponent<Camera>();
    eyeCam->SetOrthographicSize(1.f);
    eyeCam->SetDepth(-1.f);
    eyeCam->SetBackgroundColor({0.f, 0.f, 0.3f, 1.f});
    eyeCam->SetTargetTexture(parts.target);
    auto diamond = sprite("Diamond", ShapeSprite(ShapeKind::Rectangle, {1.f, 1.f}, {1.f, 0.f, 1.f, 1.f}),
                          {50.f, 0.f, 0.f}, Color::white(), "Default", 0);
    diamond->transform().SetEulerAngles({0.f, 0.f, 45.f});
    auto shown = GameObject::Create("Shown");
    shown->transform().SetPosition({-1.8f, -2.6f, 0.f});
    auto shownR = shown->AddComponent<SpriteRenderer>();
    shownR->SetTexture(parts.target);
    shownR->SetPixelsPerUnit(48.f);

    // UI
    auto canvasObj = GameObject::CreateUI("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({540.f, 960.f});
    scaler->SetMatchWidthOrHeight(1.f);
    auto ui = [&](const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        auto go = GameObject::CreateUI(name, parent);
        auto& rt = dynamic_cast<RectTransform&>(go->transform());
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return go;
    };
    Transform* canvasT = &canvasObj->transform();
    auto timerObj = ui("Timer", canvasT, {0.5f, 0.f}, {-140.f, 150.f}, {140.f, 140.f});
    parts.timer = timerObj->AddComponent<Image>();
    parts.timer->SetSprite(ShapeSprite(ShapeKind::Rectangle, {1.f, 1.f}));
    parts.timer->SetColor({1.f, 0.8f, 0.1f, 1.f});
    parts.timer->SetType(ImageType::Filled);
    parts.timer->SetFillMethod(FillMethod::Radial360);
    parts.timer->SetFillAmount(0.3f);

    auto groupObj = ui("Group", canvasT, {0.5f, 0.f}, {110.f, 150.f}, {220.f, 140.f});
    groupObj->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    groupObj->AddComponent<Image>()->SetColor({1.f, 1.f, 1.f, 1.f});
    auto barObj = ui("Bar", &groupObj->transform(), {0.f, 0.5f}, {60.f, 0.f}, {200.f, 40.f});
    groupObj->AddComponent<RectMask2D>();
    auto bar = barObj->AddComponent<Image>();
    bar->SetColor({0.1f, 0.3f, 0.9f, 1.f});

    auto labelObj = ui("Title", canvasT, {0.5f, 1.f}, {0.f, -90.f}, {500.f, 120.f});
    parts.label = labelObj->AddComponent<Label>();
    parts.label->SetText("Trick <color=#FF6040>box</color> test");
    parts.label->SetFontSize(56.f);
    parts.label->SetBold(true);
    return parts;
}

// Draws one frame of the running engine with the software renderer at the screen's size;
// RGBA pixels, rows from the top.
inline std::vector<std::uint8_t> DrawSoftware() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::vector<std::uint8_t> px;
    {
        engine::render::FrameRenderer fr(sdl);
        fr.DrawFrame({0, 0, w, h});
        SDL_RenderFlush(sdl);
        px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(w) * 4);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return px;
}

}  // namespace trickbox::testing
