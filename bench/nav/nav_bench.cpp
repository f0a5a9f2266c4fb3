#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

// A 30 x 50 stage with 40 obstacles of mixed shapes and turns, laid out on a loose grid.
NavGeometry Stage() {
    NavGeometry g;
    g.AddFloorBox(Matrix4x4(1.0f), {15, 25, 0.1f}, {30, 50, 0.2f});
    for (int i = 0; i < 40; ++i) {
        float x = 3.0f + static_cast<float>(i % 5) * 6.0f,
              y = 3.0f + static_cast<float>(i / 5) * 6.0f;
        if (i % 4 == 3)
            g.AddObstacleCapsule({x, y, -0.5f}, {x, y, -1.5f}, 0.6f);
        else
            g.AddObstacleBox(TRS({x, y, -1}, Quaternion::Euler(0, 0, 17.0f * i), Vector3::one()),
                             {}, {1.5f + 0.1f * (i % 3), 1.0f, 2});
    }
    return g;
}

void BM_BuildStage30x50With40Obstacles(benchmark::State& state) {
    Debug::SetQuiet(true);
    NavGeometry g = Stage();
    if (!NavMesh::Build(g, {})) state.SkipWithError("the stage does not build");
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(g, {}));
    NavMesh::Clear();
}
BENCHMARK(BM_BuildStage30x50With40Obstacles)->Unit(benchmark::kMillisecond);

// One navigation step of 30 agents walking the stage among its obstacles. Each agent heads for
// a random point and, on arriving, for a fresh one; one that has made no headway for a second
// (held up in a crowd at a corner) is sent elsewhere too, so the crowd keeps moving instead of
// settling into a jam, whose steps cost far less. "speed" is the agents' mean ground speed,
// "reroutes" the share of fresh destinations given to agents that were held up.
void BM_Step30Agents(benchmark::State& state) {
    Debug::SetQuiet(true);
    if (!NavMesh::Build(Stage(), {})) state.SkipWithError("the stage does not build");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(1, 29), y(1, 49);
    struct Walker {
        NavMeshAgent* agent;
        Vector3 last;
        float best = 0;  // the least remaining distance on this trip
        int idle = 0;    // steps since best last improved
    };
    std::vector<Walker> walkers;
    auto setOff = [&](Walker& w) {
        w.agent->SetDestination({x(random), y(random), 0});
        w.best = w.agent->remainingDistance();
        w.idle = 0;
    };
    for (int i = 0; i < 30; ++i) {
        GameObject* go = Scenes::Active().CreateObject("agent");
        go->transform()->set_position({x(random), y(random), 0});
        walkers.push_back({go->AddComponent<NavMeshAgent>(), {}});
        walkers.back().agent->stoppingDistance = 0.25f;  // as the game's walkers have
        walkers.back().last = go->transform()->position();
        setOff(walkers.back());
    }
    constexpr float dt = 1.0f / 60.0f;
    double walked = 0;
    long arrivals = 0, reroutes = 0;
    for (auto _ : state) {
        for (Walker& w : walkers) {
            Vector3 at = w.agent->transform()->position();
            walked += Vector2::Distance(at, w.last);
            w.last = at;
            float left = w.agent->remainingDistance();
            if (left < w.best - 0.01f) {
                w.best = left;
                w.idle = 0;
            }
            if (!w.agent->hasPath()) {
                ++arrivals;
                setOff(w);
            } else if (++w.idle > 60) {
                ++reroutes;
                setOff(w);
            }
        }
        NavCrowd::Step(dt);
    }
    double seconds = static_cast<double>(state.iterations()) * dt * walkers.size();
    state.counters["speed"] = walked / seconds;
    state.counters["reroutes"] =
        static_cast<double>(reroutes) / static_cast<double>(std::max(1L, arrivals + reroutes));
    Scenes::ResetAll();
    Engine::Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_Step30Agents)->Unit(benchmark::kMicrosecond);

// A small room as a scene tree: a 14 x 10 floor, two walls and a turned crate, collected from
// the colliders and built by the stage's surface.
void BM_SurfaceBuildsSmallStage(benchmark::State& state) {
    Debug::SetQuiet(true);
    Physics::LoadSettings(std::string(SS_ASSET_DIR) + "/settings/physics.json");
    GameObject* stage = Scenes::Active().CreateObject("Stage");
    auto add = [&](const char* layer, Vector3 at, Vector3 size, float turn) {
        GameObject* go = Scenes::Active().CreateObject(layer);
        go->layer = Layers::NameToLayer(layer);
        go->transform()->SetParent(stage->transform(), false);
        go->transform()->set_position(at);
        go->transform()->set_localEulerAngles({0, 0, turn});
        go->AddComponent<BoxCollider>()->size = size;
    };
    add("Ground", {7, 5, 0.1f}, {14, 10, 0.2f}, 0);
    add("Obstacle", {7, 3.5f, -1}, {0.4f, 7, 2}, 0);
    add("Obstacle", {10.5f, 6.5f, -1}, {0.4f, 7, 2}, 0);
    add("Obstacle", {4.3f, 5, -0.5f}, {1.2f, 1.2f, 1}, 30);
    auto* surface = stage->AddComponent<NavMeshSurface>();
    if (!NavMesh::hasData()) state.SkipWithError("the stage does not build");
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    Scenes::ResetAll();
    Engine::Reset();
    NavMesh::Clear();
}
BENCHMARK(BM_SurfaceBuildsSmallStage)->Unit(benchmark::kMillisecond);

}  // namespace
