// Cost of the tween step: many endless transform tweens, many looping sequences, and making and
// finishing short tweens every frame; plus a UI raycast over a screen full of images.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

using namespace engine;

namespace {

void BM_StepTransformTweens(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(GameObject::Create("o"));
        // Endless loops keep the n tweens running however many frames the benchmark picks. One leg
        // lasts 60 steps of 1/60 s and Yoyo then runs it backwards, so later loops still have
        // movement to compute.
        DOMove(objects.back()->transform(), {10.f, 5.f, 0.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepTransformTweens)->Arg(1000);

void BM_StepLoopingSequences(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(GameObject::Create("o"));
        Transform& t = objects.back()->transform();
        // One loop takes 0.2 + 0.2 + 0.3 + 0.5 = 1.2 s, about 72 steps, and the last 30 or so fall
        // in the interval, where nothing moves. The time per item is thus an average over busy and
        // idle stretches, and an item is a whole sequence, not a tween inside it.
        Tweens::NewSequence()
            .Append(DOLocalRotate(t, {0.f, 0.f, 10.f}, 0.2f))
            .Append(DOLocalRotate(t, {0.f, 0.f, -10.f}, 0.2f))
            .Append(DOScale(t, 1.2f, 0.3f))
            .AppendInterval(0.5f)
            .SetLoops(-1)
            .SetTarget(*objects.back());
    }
    engine.Step(1.f / 60.f);
    for (auto _ : state)
        engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepLoopingSequences)->Arg(200);

// Ten short tweens made every frame, each living six frames.
void BM_MakeAndFinishTweens(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    float value = 0.f;
    for (auto _ : state) {
        // With no warm-up step, the live tweens climb over the first frames to about 60 (ten a
        // frame, six frames each); from then on about as many finish as are made. `value` is not
        // put back to 0, so later tweens start from where earlier ones left it.
        for (int i = 0; i < 10; ++i)
            Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 0.1f);
        engine.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_MakeAndFinishTweens);

void BM_RaycastOverImages(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine;
    Screen::SetSize(1080, 1920);
    auto canvas = GameObject::CreateUI("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto go = GameObject::CreateUI("image", &canvas->transform());
        auto& rect = dynamic_cast<RectTransform&>(go->transform());
        // i / 10 must stay an integer division, done before the cast, to give the row. Image 37 is
        // column 7, row 3: x = 250, y = -630.
        rect.SetAnchoredPosition({static_cast<float>(i % 10) * 100.f - 450.f,
                                  static_cast<float>(i / 10) * 90.f - 900.f});
        go->AddComponent<Image>();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PointerEvents::Raycast({540.f, 960.f}));
    // An item is one image, not one raycast, so the rate can be compared between canvases of
    // different sizes.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RaycastOverImages)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
