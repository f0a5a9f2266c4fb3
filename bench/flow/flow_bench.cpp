#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/type_setup.h"
#include "game/flow/stage_controller_3d.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {

std::string TempFolder() {
    char pattern[] = "/tmp/flow-bench-XXXXXX";
    return mkdtemp(pattern);
}

// The home screen takes touches once its cover has gone.
bool HomeInteractive() {
    game::GameUIController* ui = game::GameUIController::Instance();
    game::StageController3D* stage = game::StageController3D::Instance();
    return ui && stage && ui->touchPad && ui->touchPad->raycastTarget &&
           stage->CurrentStage == game::StageScreen::Home;
}

// The program from its first line to the home screen taking touches: a fresh data folder, the
// splash scene and its controllers, the game scene, the first stage and its navigation mesh.
// Wall time: the game's own waits (two half seconds and the cover's fade) are frames here.
void RunToHome(benchmark::State& state, bool offscreen) {
    Debug::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        std::string folder = TempFolder();
        app::Options o;
        o.headless = true;
        o.dataDir = folder;
        o.seed = 1;
        o.seconds = 10;
        if (offscreen) {  // draws the frame the home screen first takes touches in
            o.screenshotFile = folder + "/home.png";
            o.screenshotAt = 1.4;
        }
        state.ResumeTiming();
        int code = app::RunGame(o, [] {
            if (HomeInteractive()) Engine::Quit();
        });
        state.PauseTiming();
        if (code != 0) state.SkipWithError("the run failed");
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
void BM_StartToHomeHeadless(benchmark::State& state) {
    RunToHome(state, false);
}
void BM_StartToHomeOffscreen(benchmark::State& state) {
    RunToHome(state, true);
}
BENCHMARK(BM_StartToHomeHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToHomeOffscreen)->Unit(benchmark::kMillisecond);

struct World {
    World() {
        Debug::SetQuiet(true);
        Application::assetPath = SS_ASSET_DIR;
        app::RegisterAllTypes();
        Physics::EnsureSettingsLoaded();
    }
    ~World() {
        Scenes::ResetAll();
        Resources::UnloadAll();
        SceneManager::Reset();
        Engine::Reset();
    }
};

// A stage template read from its file (nothing cached), copied into the scene, its navigation
// mesh built from its floor and walls as it comes in, and removed again.
void BM_LoadStageWithNavMesh(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        Resources::UnloadAll();
        GameObject* stage = Instantiate(Resources::Load<GameObject>("StageLevel/Level_3"), nullptr);
        benchmark::DoNotOptimize(NavMesh::hasData());
        state.PauseTiming();
        DestroyImmediate(stage);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStageWithNavMesh)->Unit(benchmark::kMillisecond);

// Moving on to the next level: the game scene replaced by a fresh copy, with its UI, camera
// rig and stage loader, beside the run-wide controllers of the splash scene; then the frames
// to the next home screen (the stage comes in after its half-second waits).
void BM_GameSceneReload(benchmark::State& state) {
    World world;
    std::string folder = TempFolder();
    Prefs::Open(folder);
    SceneManager::LoadScene("Splash");
    Engine::Frame(1.0f / 60);  // the splash scene hands over to the game scene
    for (auto _ : state) {
        SceneManager::LoadScene("Game3D");
        int frames = 0;
        while (!HomeInteractive() && frames < 600) {
            Engine::Frame(1.0f / 60);
            ++frames;
        }
        if (frames >= 600) state.SkipWithError("no home screen");
    }
    Prefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

// The scene replacement alone.
void BM_GameSceneLoadOnly(benchmark::State& state) {
    World world;
    std::string folder = TempFolder();
    Prefs::Open(folder);
    SceneManager::LoadScene("Splash");
    Engine::Frame(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(SceneManager::LoadScene("Game3D"));
    Prefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameSceneLoadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
