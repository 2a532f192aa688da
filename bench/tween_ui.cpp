// Tween and UI frame costs. Targets: 2,000 live tweens update in at most 0.5 ms a
// frame; a screen of 300 widgets lays out and batches in at most 1 ms.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiTweens.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// 2,000 float tweens on plain values, with a spread of eases and loop kinds.
void BM_Tweens2000Values(benchmark::State& state) {
    Engine engine;
    std::vector<float> values(2000);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 100.0f, 1.0f + 0.001f * i)
            .SetEase(static_cast<Ease>(1 + i % 36))
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    for (auto _ : state) {
        TweenManager::Update(TweenUpdate::Scaled, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(TweenManager::ActiveCount());
}
BENCHMARK(BM_Tweens2000Values)->Unit(benchmark::kMicrosecond);

// 2,000 tweens moving, scaling and rotating transforms (each move re-derives the
// transform's world placement).
void BM_Tweens2000Transforms(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 2000; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        switch (i % 3) {
        case 0: DOLocalMove(t, Vector3(10, 0, 5), 2).SetLoops(-1, LoopType::Yoyo); break;
        case 1: DOScale(t, 2.0f, 1.5f).SetLoops(-1, LoopType::Yoyo); break;
        default:
            DOLocalRotate(t, {0, 0, -360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
        }
    }
    for (auto _ : state) TweenManager::Update(TweenUpdate::Scaled, 1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(TweenManager::ActiveCount());
}
BENCHMARK(BM_Tweens2000Transforms)->Unit(benchmark::kMicrosecond);

RectTransform* MakeRect(Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = RectTransform::Of(GameObject::CreateWith<RectTransform>("r", parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// A garage-like screen: panels with labels, a row of buttons, and a list of 40 cells
// (image, icon, two labels each) in a vertical layout with a size fitter: 300 widgets.
struct Screen300 {
    std::vector<RectTransform*> panels;
    Text* counter = nullptr;
    Image* bar = nullptr;
    int widgets = 0;
};

Screen300 BuildScreen300() {
    Canvas::SetScreenSizeOverride({1920, 1080});
    GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Transform* c = root->transform();
    int widgets = 0;
    std::vector<RectTransform*> panels;
    for (int i = 0; i < 10; ++i) {
        RectTransform* p = MakeRect(c, {-800.0f + 170 * i, 450}, {160, 120});
        p->gameObject()->AddComponent<Image>();
        Text* t = MakeRect(p, {0, 0}, {150, 40})->gameObject()->AddComponent<Text>();
        t->SetText("Panel " + std::to_string(i));
        t->fontSize = 28;
        panels.push_back(p);
        widgets += 2;
    }
    for (int i = 0; i < 20; ++i) {
        RectTransform* b = MakeRect(c, {-900.0f + 90 * i, 300}, {80, 60});
        b->gameObject()->AddComponent<Image>();
        b->gameObject()->AddComponent<Button>();
        Text* t = MakeRect(b, {0, 0}, {80, 60})->gameObject()->AddComponent<Text>();
        t->SetText("B" + std::to_string(i));
        widgets += 2;
    }
    RectTransform* list = MakeRect(c, {0, 200}, {900, 10});
    list->SetPivot({0.5f, 1});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childControlHeight = true;
    v->childForceExpandHeight = false;
    v->spacing = 4;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 40; ++i) {
        RectTransform* cell = MakeRect(list, {0, 0}, {900, 40});
        cell->gameObject()->AddComponent<Image>();
        cell->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
        MakeRect(cell, {-420, 0}, {32, 32})->gameObject()->AddComponent<Image>();
        Text* a = MakeRect(cell, {-200, 0}, {300, 36})->gameObject()->AddComponent<Text>();
        a->SetText("Item " + std::to_string(i));
        a->fontSize = 24;
        Text* b = MakeRect(cell, {250, 0}, {300, 36})->gameObject()->AddComponent<Text>();
        b->SetText("<color=#FFB000>" + std::to_string(i * 125) + "</color> gold");
        b->fontSize = 24;
        widgets += 5;
    }
    Text* counter = MakeRect(c, {0, -450}, {400, 60})->gameObject()->AddComponent<Text>();
    counter->fontSize = 40;
    Image* bar = MakeRect(c, {0, -500}, {800, 30})->gameObject()->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    widgets += 2;
    while (widgets < 300) {  // small badges to round it up
        MakeRect(c, {-900.0f + (widgets % 40) * 45, -300}, {40, 40})->gameObject()->AddComponent<Image>();
        ++widgets;
    }
    return {panels, counter, bar, widgets};
}

// Every frame one panel moves, a counter label changes and a bar fills, as a live
// screen's tweens would do.
void BM_Screen300LayoutAndBatch(benchmark::State& state) {
    Engine engine;
    auto [panels, counter, bar, widgets] = BuildScreen300();
    UiBatcher batcher;
    UiDrawList out;
    Canvas::ForceUpdateCanvases();
    batcher.Build(out);  // glyphs rasterised once, as after the screen's first frame
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        panels[frame % panels.size()]->SetAnchoredPosition({-800.0f + 170 * (frame % 10), 450.0f + (frame % 7)});
        counter->SetText(std::to_string(frame % 1000));
        bar->SetFillAmount((frame % 100) / 100.0f);
        Canvas::ForceUpdateCanvases();
        batcher.Build(out);
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.counters["widgets"] = widgets;
    state.counters["draws"] = static_cast<double>(out.commands.size());
    state.counters["quads"] = static_cast<double>(out.vertices.size() / 4);
    Canvas::SetScreenSizeOverride({0, 0});
}
BENCHMARK(BM_Screen300LayoutAndBatch)->Unit(benchmark::kMicrosecond);

// The same screen standing still, as most screens do most frames: the layout and the
// batch see that nothing changed. Should cost a small fraction of the changing one.
void BM_Screen300Unchanged(benchmark::State& state) {
    Engine engine;
    Screen300 screen = BuildScreen300();
    UiBatcher batcher;
    UiDrawList out;
    Canvas::ForceUpdateCanvases();
    batcher.Build(out);
    for (auto _ : state) {
        Canvas::ForceUpdateCanvases();
        batcher.Build(out);
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.counters["widgets"] = screen.widgets;
    state.counters["quads"] = static_cast<double>(out.vertices.size() / 4);
    Canvas::SetScreenSizeOverride({0, 0});
}
BENCHMARK(BM_Screen300Unchanged)->Unit(benchmark::kMicrosecond);

} // namespace
