// One raycast at a screen point against 500 widgets: 100 panels in a grid, each with four nested images
// (goal: median at most 20 us).
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace engine;

RectTransform* AddImage(Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = CreateUIObject("Image", parent);
    auto* rt = GetRectTransform(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    go->AddComponent<Image>();
    return rt;
}

void BM_UiRaycast500Widgets(benchmark::State& state) {
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    GameObject* canvasObject = CreateUIObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = canvasObject->transform();
    // 10 x 10 panels of 100 x 180, each holding an icon, a frame in it, a badge in the frame and a label.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            Vector2 centre(-486 + 108.0f * static_cast<float>(col), -864 + 192.0f * static_cast<float>(row));
            RectTransform* panel = AddImage(root, centre, {100, 180});
            RectTransform* icon = AddImage(panel, {0, 30}, {80, 80});
            RectTransform* frame = AddImage(icon, {0, 0}, {70, 70});
            AddImage(frame, {20, 20}, {20, 20});
            AddImage(panel, {0, -60}, {90, 40});
        }
    Canvas::ForceUpdateCanvases();
    PointerEventData data =
        EventSystem::PointerAt(Vector2(540 + 54 + 22, 960 + 96 + 52)); // on a badge: four stacked hits
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(data, hits); // hit rects cached outside the timing
    for (auto _ : state) {
        EventSystem::RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["widgets"] = static_cast<double>(Graphic::EnabledGraphics().size());
    Engine::Reset();
}

BENCHMARK(BM_UiRaycast500Widgets)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
