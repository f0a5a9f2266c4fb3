#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/bezier/bezier_path.h"
#include "platform/bezier/vertex_path.h"

using namespace platform;

namespace {

// A finger-drawn route: points about 0.3 apart, winding across a stage.
std::vector<Vector3> DrawnRoute(int count) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) * 0.3f;
        points.push_back({t, 2 * std::sin(t * 0.7f), -0.1f});
    }
    return points;
}

}  // namespace

// The line drawer rebuilds its path at every point the finger adds.
static void BM_SampleDrawnRoute(benchmark::State& state) {
    std::vector<Vector3> points = DrawnRoute(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        VertexPath path(BezierPath(points), nullptr, 4, 0.1f);
        benchmark::DoNotOptimize(path.length());
    }
}
BENCHMARK(BM_SampleDrawnRoute)->Arg(10)->Arg(40)->Arg(100);

static void BM_PointAtDistance(benchmark::State& state) {
    VertexPath path(BezierPath(DrawnRoute(100)), nullptr, 4, 0.1f);
    float d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(d, EndOfPathInstruction::Loop));
        d += 0.07f;
    }
}
BENCHMARK(BM_PointAtDistance);

BENCHMARK_MAIN();
