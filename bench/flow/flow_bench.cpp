#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "app/startup_timings.h"
#include "app/type_setup.h"
#include "bench/support/biggest_level.h"
#include "game/flow/stage_check.h"
#include "game/flow/stage_controller_3d.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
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
            if (app::HomeTakesInput()) Engine::Quit();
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

// The biggest shipped stage template read from its file (nothing cached), copied into the
// scene, its navigation mesh built from its floor and walls as it comes in, and removed again.
void BM_LoadStageWithNavMesh(benchmark::State& state) {
    World world;
    const std::string path = "StageLevel/Level_" + std::to_string(bench::BiggestLevel());
    for (auto _ : state) {
        Resources::UnloadAll();
        GameObject* stage = Instantiate(Resources::Load<GameObject>(path), nullptr);
        benchmark::DoNotOptimize(NavMesh::hasData());
        state.PauseTiming();
        DestroyImmediate(stage);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadStageWithNavMesh)->Unit(benchmark::kMillisecond);

// The load-time check of a copied stage (its mesh built): every character on the mesh and
// every goal walked to, through the manholes. Level_8 has a manhole pair, Level_59 eight crew.
void BM_CheckStage(benchmark::State& state) {
    World world;
    GameObject* stage = Instantiate(
        Resources::Load<GameObject>("StageLevel/Level_" + std::to_string(state.range(0))), nullptr);
    const auto* root = stage->GetComponent<game::SingleStageController>();
    for (auto _ : state) benchmark::DoNotOptimize(game::CheckStage(*root));
    if (!game::CheckStage(*root).empty()) state.SkipWithError("a shipped stage has faults");
}
BENCHMARK(BM_CheckStage)->Arg(8)->Arg(59)->Unit(benchmark::kMicrosecond);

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
        while (!app::HomeTakesInput() && frames < 600) {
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

// A won level's end to its result screen, headless: from the last goal through the sweep of
// ten coins left on the floor, the credit and its save, to the result screen taking touches.
// Manual time is the wall time of that stretch alone; "game_s" is the game time it spans.
void BM_EndSequenceToResult(benchmark::State& state) {
    Debug::SetQuiet(true);
    std::string folder = TempFolder();
    std::ofstream(folder + "/stage.json") << R"({ "objects": [
      { "id": 1, "name": "Level_9", "components": [ { "type": "SingleStageController" } ] },
      { "id": 2, "name": "Floor", "parent": 1, "transform": { "scale": [8, 8, 0.2] },
        "components": [ { "type": "MeshRenderer" } ] } ] })";
    double gameSeconds = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder + "/data");
        app::Options o;
        o.headless = true;
        o.dataDir = folder + "/data";
        o.stageFile = folder + "/stage.json";
        o.seed = 1;
        o.seconds = 10;
        using Clock = std::chrono::steady_clock;
        Clock::time_point endedAt;
        double wall = 0;
        float endedGameTime = 0;
        int code = app::RunGame(o, [&] {
            game::StageController3D* stage = game::StageController3D::Instance();
            game::GameUIController* ui = game::GameUIController::Instance();
            if (!stage || !ui) return;
            if (stage->CurrentStage == game::StageScreen::Home && !stage->IsOver &&
                app::HomeTakesInput()) {
                stage->StartLevel();
                stage->numCoin = 25;
                for (int i = 0; i < 10; ++i)
                    stage->ListCoinsOnStage.push_back(Scenes::Active().CreateObject("Coin"));
                endedGameTime = Time::time();
                endedAt = Clock::now();
                stage->End();  // no goals on this stage: the level is won
            } else if (stage->IsOver && ui->resultCanvas && ui->resultCanvas->blocksRaycasts) {
                wall = std::chrono::duration<double>(Clock::now() - endedAt).count();
                gameSeconds = Time::time() - endedGameTime;
                Engine::Quit();
            }
        });
        if (code != 0 || wall == 0) state.SkipWithError("no result screen");
        state.SetIterationTime(wall);
    }
    state.counters["game_s"] = gameSeconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EndSequenceToResult)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
