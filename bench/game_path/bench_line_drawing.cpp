#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/path/curved_line_renderer.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"

using game::CurvedLineRenderer;
using namespace platform;

namespace {

constexpr int kPoints = 500;

// A finger's committed points: a winding stroke over a stage, 0.15 units apart.
Vector3 StrokePoint(int i) {
    float t = static_cast<float>(i) * 0.15f;
    return {3 * std::sin(t * 0.4f), -7 + t * 0.2f, -0.1f};
}

CurvedLineRenderer* MakeLine() {
    GameObject* go = Scenes::Active().CreateObject("Line");
    go->AddComponent<LineRenderer>();
    return go->AddComponent<CurvedLineRenderer>();
}

// Drawing the whole line as the drawer does: each commit appends a point and smooths the line
// again, so the cost grows with the square of the points.
void BM_Draw500PointLine(benchmark::State& state) {
    CurvedLineRenderer* line = MakeLine();
    for (auto _ : state) {
        line->ClearAllPoints();
        for (int i = 0; i < kPoints; ++i) {
            line->AddPoint(StrokePoint(i));
            line->UpdatePoints();
        }
        benchmark::DoNotOptimize(line->ComplexPath.Vertex->NumPoints());
    }
    Scenes::ResetAll();
}
BENCHMARK(BM_Draw500PointLine)->Unit(benchmark::kMillisecond);

// One smoothing of a finished 500-point line: the last commit's cost.
void BM_Smooth500PointLine(benchmark::State& state) {
    CurvedLineRenderer* line = MakeLine();
    for (int i = 0; i < kPoints; ++i) line->AddPoint(StrokePoint(i));
    for (auto _ : state) {
        line->UpdatePoints();
        benchmark::DoNotOptimize(line->ComplexPath.Vertex->NumPoints());
    }
    state.counters["samples"] = line->ComplexPath.Vertex->NumPoints();
    Scenes::ResetAll();
}
BENCHMARK(BM_Smooth500PointLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
