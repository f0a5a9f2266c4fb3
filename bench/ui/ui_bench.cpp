#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"

using namespace platform;

namespace {

class Button : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
public:
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
    void OnPointerClick(PointerEventData&) override {}
};

RectTransform* AddRect(Transform* parent, const std::string& name, Vector2 size) {
    GameObject* go = Scenes::Active().CreateObject(name);
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta(size);
    return rt;
}

// A shop-like screen of 300 elements: a full-screen touch pad, and ten pages (groups) of a
// background, a title and 29 laid-out buttons, all stacked on one another so that a pointer
// in the middle lies over many of them.
void BuildScreen() {
    Screen::SetResolution(720, 1280, false);
    GameObject* root = Scenes::Active().CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    AddRect(root->transform(), "TouchPad", {720, 1280})->gameObject()->AddComponent<Image>();
    for (int page = 0; page < 10; ++page) {
        RectTransform* panel = AddRect(root->transform(), "Page", {660, 1100});
        panel->gameObject()->AddComponent<Image>();
        // Only the last page takes the pointer; the others are faded out but still walked.
        auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = page == 9;
        AddRect(panel->transform(), "Title", {600, 80})->gameObject()->AddComponent<Image>();
        RectTransform* list = AddRect(panel->transform(), "List", {640, 1000});
        auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 100};
        grid->spacing = {10, 10};
        for (int i = 0; i < 28; ++i) {
            RectTransform* b = AddRect(list->transform(), "Button", {1, 1});
            b->gameObject()->AddComponent<Image>();
            b->gameObject()->AddComponent<Button>();
        }
    }
    Canvas::ForceUpdateCanvases();
}

struct World {
    World() {
        BuildScreen();
        EventSystem::Install();
        Scenes::Active().CreateObject("EventSystem")->AddComponent<EventSystem>();
        Engine::Frame(1.0f / 60.0f);
    }
    ~World() {
        Scenes::ResetAll();
        Input::Reset();
        Engine::Reset();
    }
};

// Every target under one point, topmost first.
void BM_RaycastAll300(benchmark::State& state) {
    World world;
    PointerEventData pointer;
    pointer.position = {360, 640};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        EventSystem::RaycastAll(pointer, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll300);

// One frame of a finger dragging across the screen: input, canvas sizing, layout, hit test
// and the pointer events.
void BM_EventFrameDragging300(benchmark::State& state) {
    World world;
    Input::InjectPointerDown(0, {100, 600});
    Engine::Frame(1.0f / 60.0f);
    float x = 100;
    for (auto _ : state) {
        x = x >= 600 ? 100 : x + 1;
        Input::InjectPointerMove(0, {x, 600});
        Engine::Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EventFrameDragging300);

// The meshes of that screen, as drawing builds them every frame: 300 images plus one
// caption per page in the shipped font (laid out once, then taken from the layout cache).
void BM_BuildMeshes300(benchmark::State& state) {
    World world;
    std::string error;
    std::unique_ptr<Font> font = Font::Load(SS_ASSET_DIR "/fonts/DejaVuSans.ttf", error);
    if (!font) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (Transform* page : Scenes::Active().GetRootGameObjects()[0]->transform()->children()) {
        if (page->gameObject()->name != "Page") continue;
        auto* caption =
            AddRect(page->Find("Title"), "Caption", {600, 80})->gameObject()->AddComponent<Text>();
        caption->font = font.get();
        caption->fontSize = 40;
        caption->text = "NEW SKIN UNLOCKED!";
    }
    std::vector<UiCanvasMesh> meshes;
    for (auto _ : state) {
        UiRenderer::Build(meshes);
        benchmark::DoNotOptimize(meshes.data());
    }
    state.counters["graphics"] = meshes.empty() ? 0 : meshes[0].graphics;
    state.counters["batches"] = meshes.empty() ? 0 : static_cast<double>(meshes[0].batches.size());
}
BENCHMARK(BM_BuildMeshes300);

}  // namespace
