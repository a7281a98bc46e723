// Drawing: the test scene of the image tests drawn by the software renderer at 540 x 960 (one
// DrawFrame per iteration), and what the headless host costs a frame when no picture is due
// (BM_HeadlessHostFrame against BM_BareStep over the same scene: the ratio should stay at 1).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/render/FrameRenderer.h"
#include "tests/support/RenderScene.h"

using namespace engine;

namespace {

void MountTestContent() {
    const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "content";
    content::Mount(dir.string());
}

void BM_DrawTestScene(benchmark::State& state) {
    Engine engine;
    Log::SetEnabled(false);
    MountTestContent();
    Screen::SetSize(540, 960);
    auto parts = trickbox::testing::BuildRenderScene();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        render::FrameRenderer fr(sdl);
        fr.DrawFrame({0, 0, 540, 960});  // fonts and textures made once, as in a running game
        for (auto _ : state) {
            fr.DrawFrame({0, 0, 540, 960});
            SDL_RenderFlush(sdl);
            benchmark::ClobberMemory();
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawTestScene)->Unit(benchmark::kMillisecond);

void BM_BareStep(benchmark::State& state) {
    Engine engine;
    Log::SetEnabled(false);
    MountTestContent();
    auto parts = trickbox::testing::BuildRenderScene();
    for (auto _ : state)
        engine.Step(1.f / 60.f);
}
BENCHMARK(BM_BareStep)->Unit(benchmark::kMicrosecond);

void BM_HeadlessHostFrame(benchmark::State& state) {
    Engine engine;
    Log::SetEnabled(false);
    MountTestContent();
    auto parts = trickbox::testing::BuildRenderScene();
    host::Options options;
    options.headless = true;
    auto runner = host::MakeHost(options, engine, nullptr);
    for (auto _ : state)
        runner->Frame(engine);
}
BENCHMARK(BM_HeadlessHostFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
