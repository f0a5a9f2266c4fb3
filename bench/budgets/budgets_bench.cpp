// The whole game against its budgets, on the biggest shipped level (the one whose template
// holds the most objects; SS_BUDGET_LEVEL=N picks another): frames drawn offscreen at
// 720 x 1280 by the software renderer on one thread, and headless play against real time.
// tools/budgets.sh runs these with the window, memory and size budgets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "bench/support/biggest_level.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/graphics.h"

using namespace platform;

namespace {

constexpr double kPlayStarts = 1.6;  // the script's first tap
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerRun = 10;

std::string TempFolder() {
    char pattern[] = "/tmp/budget-bench-XXXXXX";
    return mkdtemp(pattern);
}

app::Options PlayOptions(const std::string& folder) {
    app::Options o;
    o.headless = true;
    o.dataDir = folder;
    o.seed = 1;
    o.level = bench::BiggestLevel();
    o.scriptFile = SS_BUDGET_SCRIPT;
    return o;
}

// Whole frames (the game's update and the drawing) a few seconds into play, in runs of ten
// waited for to the last pixel, so that the software renderer's deferred work is counted while
// it overlaps the next frame's update as it does in a window.
void BM_OffscreenFrame720x1280(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "1", 1);  // read when the driver starts
    Debug::SetQuiet(true);
    std::string folder = TempFolder();
    app::Options o = PlayOptions(folder);
    o.screenshotFile = folder + "/unused.png";  // opens the offscreen surface
    o.screenshotAt = 1e9;
    o.seconds = 1e9;
    int code = app::RunGame(o, [&] {
        if (Time::timeAsDouble() < kPlayStarts + 2.0) return;
        for (auto _ : state) {
            for (int i = 0; i < kFramesPerRun; ++i) {
                Engine::Frame(kFrame);
                Graphics::Render();
            }
            benchmark::DoNotOptimize(Graphics::ReadPixel(0, 0));
        }
        state.counters["fps"] = benchmark::Counter(
            static_cast<double>(state.iterations() * kFramesPerRun), benchmark::Counter::kIsRate);
        state.counters["level"] = o.level.value_or(0);
        Engine::Quit();
    });
    if (code != 0) state.SkipWithError("the run failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OffscreenFrame720x1280)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Headless play from the first tap on: game seconds played per wall second.
void BM_HeadlessPlay(benchmark::State& state) {
    Debug::SetQuiet(true);
    constexpr double kPlaySeconds = 30;
    double played = 0, wall = 0;
    for (auto _ : state) {
        std::string folder = TempFolder();
        app::Options o = PlayOptions(folder);
        o.seconds = kPlayStarts + kPlaySeconds;
        std::chrono::steady_clock::time_point start;
        bool playing = false;
        int code = app::RunGame(o, [&] {
            if (!playing && Time::timeAsDouble() >= kPlayStarts) {
                playing = true;
                start = std::chrono::steady_clock::now();
            }
        });
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) state.SkipWithError("the run failed");
        state.SetIterationTime(seconds);
        played += kPlaySeconds;
        wall += seconds;
        std::filesystem::remove_all(folder);
        state.counters["level"] = o.level.value_or(0);
    }
    state.counters["x_real_time"] = wall > 0 ? played / wall : 0;
}
BENCHMARK(BM_HeadlessPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
