#include <benchmark/benchmark.h>

#include <vector>

#include "game/ui/game_ui_controller.h"
#include "game/ui/game_ui_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/render_types.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_types.h"

using namespace platform;

namespace {

const char* kScene = R"({"objects": [{"id": 1, "name": "GameUI", "prefab": "UI/GameUI"}]})";

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    Debug::SetQuiet(true);
    RegisterUiTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    game::RegisterGameUiTypes();
    Screen::SetResolution(1080, 2400, false);
}

game::GameUIController* LoadUi() {
    LoadResult r = SceneLoader::LoadText(kScene, "bench.scene.json", Scenes::Active());
    if (!r.ok()) return nullptr;
    return game::GameUIController::Instance();
}

// What a level's scene load pays for its screens: the UI template built into the scene.
void BM_LoadGameUi(benchmark::State& state) {
    Setup();
    Tweens::Init(200);
    LoadUi();  // the template's file and assets are kept after the first load
    Scenes::ResetAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadUi());
        state.PauseTiming();
        Scenes::ResetAll();
        Engine::Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameUi)->Unit(benchmark::kMicrosecond);

// One frame's UI meshes with the home screen up, as the drawing builds them every frame.
void BM_BuildHomeScreen(benchmark::State& state) {
    Setup();
    Tweens::Init(200);
    game::GameUIController* ui = LoadUi();
    ui->ShowHomeUI(12, nullptr);
    for (int i = 0; i < 60; ++i) Engine::Frame(1.0f / 60.0f);
    std::vector<UiCanvasMesh> meshes;
    for (auto _ : state) {
        UiRenderer::Build(meshes);
        benchmark::DoNotOptimize(meshes.data());
    }
    Scenes::ResetAll();
    Engine::Reset();
}
BENCHMARK(BM_BuildHomeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
