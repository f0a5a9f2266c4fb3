#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/game_app.h"
#include "game/bot/kill_planner.h"
#include "game/bot/ways.h"
#include "game/characters/crew_mate.h"
#include "game/flow/level_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"

namespace {

std::vector<game::CrewForecast> Forecasts(const game::SingleStageController& stage) {
    std::vector<game::CrewForecast> crew;
    for (const auto& member : stage.CrewMates)
        if (const auto* mate = member ? member->GetComponent<game::CrewMate>() : nullptr)
            crew.emplace_back(*mate, game::KillPlanner::kHorizon);
    return crew;
}

// Plays a shipped level (or the stage file) up to its first frame of play and measures `work`
// on that stage: the crew as the bot first sees it, before anyone has died.
template <class Work>
void OnFirstFrameOfPlay(benchmark::State& state, int level, Work work,
                        const std::string& stageFile = "") {
    platform::Debug::SetQuiet(true);
    char pattern[] = "/tmp/bot-bench-XXXXXX";
    app::Options o;
    o.headless = true;
    o.dataDir = mkdtemp(pattern);
    o.seed = 1;
    o.level = level;
    o.stageFile = stageFile;
    o.seconds = 10;
    bool measured = false;
    app::RunGame(o, [&] {
        auto* flow = game::StageController3D::Instance();
        auto* levels = game::LevelController::Instance();
        if (measured || !flow || !levels || !levels->Level) return;
        if (flow->CurrentStage == game::StageScreen::Home) {
            flow->StartLevel();  // as the home screen's tap does
            return;
        }
        for (auto _ : state) work(*levels->Level);
        measured = true;
        platform::Engine::Quit();
    });
}

// Forecasting every crewmate 24 s ahead.
void BM_Forecast(benchmark::State& state) {
    OnFirstFrameOfPlay(state, static_cast<int>(state.range(0)),
                       [](const game::SingleStageController& stage) {
                           benchmark::DoNotOptimize(Forecasts(stage));
                       });
}
BENCHMARK(BM_Forecast)->Arg(11)->Arg(59)->Unit(benchmark::kMicrosecond);

// One whole plan, as the bot makes every half second in joystick mode: forecasts and the
// search of kill orders, with the stage's manholes as ways (Level_8 has a pair), careful
// (range 1 = 0) or racing an alarm (1).
void Plan(const game::SingleStageController& stage, bool racing) {
    const platform::Vector3 at = stage.Imposters[0]->transform()->position();
    game::KillPlanner planner(Forecasts(stage), {{at.x, at.y}, 5, 2}, true,
                              game::Ways({}, game::HatchesOf(stage), 5), racing);
    benchmark::DoNotOptimize(planner.Best());
}
void BM_Plan(benchmark::State& state) {
    const bool racing = state.range(1) != 0;
    OnFirstFrameOfPlay(state, static_cast<int>(state.range(0)),
                       [racing](const game::SingleStageController& stage) { Plan(stage, racing); });
}
BENCHMARK(BM_Plan)->ArgsProduct({{8, 11, 31, 59}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same on the stage whose crew only a pair of manholes leads to.
void BM_PlanThroughManholes(benchmark::State& state) {
    OnFirstFrameOfPlay(
        state, 1, [](const game::SingleStageController& stage) { Plan(stage, false); },
        std::string(SS_ASSET_DIR) + "/../tests/game_flow/data/faults/manhole_way_in.prefab.json");
}
BENCHMARK(BM_PlanThroughManholes)->Unit(benchmark::kMillisecond);

}  // namespace
