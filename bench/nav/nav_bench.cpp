#include <benchmark/benchmark.h>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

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
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(g, {}));
    NavMesh::Clear();
}
BENCHMARK(BM_BuildStage30x50With40Obstacles)->Unit(benchmark::kMillisecond);

// One navigation step of 30 agents crossing the stage; an agent that arrives sets off again.
void BM_Step30Agents(benchmark::State& state) {
    Debug::SetQuiet(true);
    NavMesh::Build(Stage(), {});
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

}  // namespace
