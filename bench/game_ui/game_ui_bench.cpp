#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/shop.h"
#include "platform/audio/audio_types.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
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

// Opening the shop over the whole shipped catalogue: every cell rebuilt and set up, the
// equipped ones chosen (each choice is a save), and the grids laid out.
void BM_OpenShop(benchmark::State& state) {
    Setup();
    Tweens::Init(200);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "ss_bench_shop";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Prefs::Open(folder.string());
    GameObject* run = Scenes::Active().CreateObject("DontDestroy");
    run->SetActive(false);
    run->AddComponent<game::GlobalController>();
    run->AddComponent<game::AssetController>();
    run->AddComponent<game::DataController>();
    run->SetActive(true);
    game::GameUIController* ui = LoadUi();
    size_t cells = 0;
    for (auto _ : state) {
        ui->ShowShop();
        Canvas::ForceUpdateCanvases();
        cells = ui->shop->listSkinItems.size() + ui->shop->listWeaponItems.size();
        state.PauseTiming();
        Engine::Frame(1.0f / 60.0f);  // last opening's cells go at the end of the frame
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
    Scenes::ResetAll();
    Engine::Reset();
    Prefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMicrosecond);

}  // namespace
