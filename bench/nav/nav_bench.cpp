#include <benchmark/benchmark.h>

#include <string>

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

// One navigation step of 30 agents crossing the stage; an agent that arrives sets off again.
void BM_Step30Agents(benchmark::State& state) {
    Debug::SetQuiet(true);
    if (!NavMesh::Build(Stage(), {})) state.SkipWithError("the stage does not build");
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = Scenes::Active().CreateObject("agent");
        go->transform()->set_position({1.0f + static_cast<float>(i % 10) * 3,
                                       i < 10   ? 1.0f
                                       : i < 20 ? 25.5f
                                                : 49.0f,
                                       0});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    int lap = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent* a = agents[i];
            if (a->hasPath()) continue;
            float side = (++lap % 2) ? 48.5f : 1.5f;
            a->SetDestination({29.0f - a->transform()->position().x, side, 0});
        }
        NavCrowd::Step(1.0f / 60.0f);
    }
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
