// Cost of a frame with one tap on a full screen: a canvas with panels four deep holding 60 or
// 200 images, a button-like click handler under the tapped point, one PointerEvents::Tap and one
// Engine::Step per iteration. Read against the same frame without the tap (BM_ScreenFrameNoTap)
// in the same program; the tap's own cost must grow linearly with the images.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerHandlers.h"

using namespace engine;

namespace {

constexpr Vec2 kTap{540.f, 960.f};

class Clicks : public Behaviour, public IPointerClickHandler {
  public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

RectTransform& Rect(const Ref<GameObject>& go) {
    return dynamic_cast<RectTransform&>(go->transform());
}

// Ten images a row, each row in its own panel, rows in groups of five under a screen panel.
class FullScreen {
  public:
    explicit FullScreen(int images) {
        Screen::SetSize(1080, 1920);
        auto canvas = GameObject::CreateUI("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        auto screen = GameObject::CreateUI("screen", &canvas->transform());
        Rect(screen).SetAnchorMin({0.f, 0.f});
        Rect(screen).SetAnchorMax({1.f, 1.f});
        Ref<GameObject> group;
        Ref<GameObject> row;
        for (int i = 0; i < images; ++i) {
            const int r = i / 10;
            if (i % 50 == 0)
                group = GameObject::CreateUI("group", &screen->transform());
            if (i % 10 == 0) {
                row = GameObject::CreateUI("row", &group->transform());
                Rect(row).SetSizeDelta({1000.f, 80.f});
                Rect(row).SetAnchoredPosition({0.f, static_cast<float>(r) * 90.f - 900.f});
            }
            auto image = GameObject::CreateUI("image", &row->transform());
            Rect(image).SetSizeDelta({90.f, 80.f});
            Rect(image).SetAnchoredPosition({static_cast<float>(i % 10) * 100.f - 450.f, 0.f});
            image->AddComponent<Image>();
        }
        auto button = GameObject::CreateUI("button", &screen->transform());
        Rect(button).SetSizeDelta({200.f, 100.f});
        button->AddComponent<Image>();
        clicks_ = button->AddComponent<Clicks>();
        engine_.Step(1.f / 60.f);
    }

    Engine& engine() { return engine_; }
    int clicks() const { return clicks_->clicks; }

  private:
    Engine engine_;
    Ref<Clicks> clicks_;
};

void BM_ScreenFrameWithTap(benchmark::State& state) {
    Log::SetConsole(false);
    FullScreen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PointerEvents::Tap(kTap);
        screen.engine().Step(1.f / 60.f);
    }
    if (screen.clicks() != static_cast<int>(state.iterations()))
        state.SkipWithError("the tap did not reach the button every frame");
}
BENCHMARK(BM_ScreenFrameWithTap)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ScreenFrameNoTap(benchmark::State& state) {
    Log::SetConsole(false);
    FullScreen screen(static_cast<int>(state.range(0)));
    for (auto _ : state)
        screen.engine().Step(1.f / 60.f);
}
BENCHMARK(BM_ScreenFrameNoTap)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
