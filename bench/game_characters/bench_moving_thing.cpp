/*
 * Times one MovingThing::KeepMoving call per mover in each iteration, for a crowd that walks
 * smoothed routes. Both benchmarks smooth the points from Route, create the movers in the active
 * scene and call StartMoving before the timed loop, so that preparation stays out of the result.
 * They share that scene, so each ends with Scenes::ResetAll, after its last use of the mover
 * pointers.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/characters/moving_thing.h"
#include "game/path/curve_line_smoother.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using game::MovingThing;
using namespace platform;

namespace {

constexpr int kMovers = 30;
constexpr float kSpeed = 3;

// Control points of a stage-sized winding route, different per mover.
std::vector<Vector3> Route(int mover) {
    std::vector<Vector3> points;
    for (int i = 0; i < 12; ++i) {
        float t = static_cast<float>(i);
        // The mover index shifts the whole wave up by one unit: mover 2 at i = 1 gets about (1.2,
        // 3.26, -0.1).
        points.push_back({t * 1.2f, static_cast<float>(mover) + 1.5f * std::sin(t), -0.1f});
    }
    return points;
}

// A stored route walked point after point, looping as crew routes do.
class LoopingMover : public MovingThing {
public:
    LoopingMover() { loopType = EndOfPathInstruction::Loop; }
};

template <class Mover>
std::vector<Mover*> MakeMovers() {
    std::vector<Mover*> movers;
    for (int i = 0; i < kMovers; ++i) {
        GameObject* go = Scenes::Active().CreateObject("Mover");
        go->transform()->set_position(Route(i).front());
        movers.push_back(go->AddComponent<Mover>());
    }
    return movers;
}

}  // namespace

// One physics step of 30 movers on smoothed routes; one that reaches its end starts again.
static void BM_KeepMovingSmoothedRoutes(benchmark::State& state) {
    Debug::SetQuiet(true);
    Transform* drawer = Scenes::Active().CreateObject("Drawer")->transform();
    std::vector<game::ComplexPath> paths;
    for (int i = 0; i < kMovers; ++i)
        paths.push_back(
            game::CurveLineSmoother::GetBezierCurvePoints(MakePointArray(Route(i)), drawer));
    std::vector<MovingThing*> movers = MakeMovers<MovingThing>();
    for (int i = 0; i < kMovers; ++i) movers[size_t(i)]->StartMoving(paths[size_t(i)], kSpeed);
    for (auto _ : state) {
        for (int i = 0; i < kMovers; ++i) {
            MovingThing* m = movers[size_t(i)];
            m->KeepMoving();
            // Without this restart a mover that has left MoveByPath would stay idle and later
            // iterations would no longer measure walking. The check and the restart are part of
            // the measured time.
            if (m->CurrentState != game::State::MoveByPath)
                m->StartMoving(paths[size_t(i)], kSpeed);
        }
    }
    // Items are single mover steps, so 100 iterations count as 3000.
    state.SetItemsProcessed(state.iterations() * kMovers);
    Scenes::ResetAll();
}
BENCHMARK(BM_KeepMovingSmoothedRoutes);

// One physics step of 30 movers looping their stored, smoothed waypoint routes.
static void BM_KeepMovingStoredRoutes(benchmark::State& state) {
    Debug::SetQuiet(true);
    std::vector<LoopingMover*> movers = MakeMovers<LoopingMover>();
    for (int i = 0; i < kMovers; ++i) {
        auto path =
            game::CurveLineSmoother::GetBezierCurvePoints(MakePointArray(Route(i)), nullptr);
        // Hands over the smoothed points rather than the path object. The constructor has already
        // chosen Loop, so the timed loop has no restart branch.
        movers[size_t(i)]->StartMoving(path.Vertex->localPoints(), kSpeed);
    }
    for (auto _ : state)
        for (LoopingMover* m : movers) m->KeepMoving();
    state.SetItemsProcessed(state.iterations() * kMovers);
    Scenes::ResetAll();
}
BENCHMARK(BM_KeepMovingStoredRoutes);

BENCHMARK_MAIN();
