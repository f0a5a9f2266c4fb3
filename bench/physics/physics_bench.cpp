#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/bench_stage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

using namespace platform;
using namespace bench;

namespace {

constexpr float EyeZ = -0.5f;  // rays run in the ground plane at a character's eye height

struct Stage {
    std::vector<GameObject*> crew;
    int obstacleMask = 0;
};

// A 30 x 50 stage of 200 colliders: floor, 4 walls, 100 obstacles (boxes at odd turns and
// upright capsules), 30 crewmates with a body capsule and a tap sphere, 35 loot and trap
// triggers.
Stage Build() {
    Stage s;
    s.obstacleMask = LayerMask::GetMask("Obstacle");
    AddFloorAndWalls();
    for (int i = 0; i < 100; ++i) {
        Vector3 p{1.5f + static_cast<float>(i % 10) * 3, 2.5f + static_cast<float>(i / 10) * 5, -1};
        GameObject* go = Place("Obstacle", "Obstacle", p, 23.0f * static_cast<float>(i));
        if (i % 4 == 3) {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->direction = 2;
            c->radius = 0.4f;
        } else {
            AddBox(go, {0.8f + 0.2f * static_cast<float>(i % 3), 0.6f, 2});
        }
    }
    for (int i = 0; i < 30; ++i) {
        Vector3 p{3.0f + static_cast<float>(i % 6) * 4.5f, 1.0f + static_cast<float>(i / 6) * 10,
                  0};
        GameObject* go = Place("CrewMate", "Ground", p, 12.0f * static_cast<float>(i));
        auto* body = go->AddComponent<CapsuleCollider>();
        body->direction = 2;
        body->radius = 0.35f;
        body->center = {0, 0, -0.75f};
        go->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* tap = Place("TapBox", "TapBox", p);
        tap->transform()->SetParent(go->transform());
        auto* sphere = tap->AddComponent<SphereCollider>();
        sphere->radius = 0.8f;
        sphere->isTrigger = true;
        s.crew.push_back(go);
    }
    for (int i = 0; i < 35; ++i) {
        Vector3 p{2.0f + static_cast<float>(i % 7) * 4, 4.0f + static_cast<float>(i / 7) * 9,
                  -0.3f};
        AddBox(Place(i % 2 ? "Coin" : "Saw", i % 2 ? "Loot" : "Trap", p), {0.6f, 0.6f, 0.6f}, true);
    }
    for (int i = 0; i < 10; ++i) Engine::Frame(0.02f);  // the broadphase settles as in play
    return s;
}

// 10,000 rays from random points of the stage in random ground directions, 6 units long,
// against every layer: the first hit of each.
void BM_10000RaysOn200Colliders(benchmark::State& state) {
    Build();
    Random::InitState(7);
    std::vector<std::pair<Vector3, Vector3>> rays(10000);
    for (auto& r : rays) {
        float a = Random::Range(0.0f, 6.2831853f);
        r = {{Random::Range(0.0f, 30.0f), Random::Range(0.0f, 50.0f), EyeZ},
             {std::sin(a), std::cos(a), 0}};
    }
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, dir] : rays)
            hits += Physics::Raycast(origin, dir, hit, 6, Physics::AllLayers) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10000,
                                                  benchmark::Counter::kIsRate);
    TearDown();
}
BENCHMARK(BM_10000RaysOn200Colliders)->Unit(benchmark::kMillisecond);

// One frame of vision as the cones draw it: the 30 crewmates take a step (so the frame's first
// query brings the 200 colliders up to date and rebuilds the query tree), then each cone aims
// its ray fan (the obstacles within reach, gathered once) and casts the crewmate template's
// 33 rays over 80 degrees, radius 5, through it.
void BM_VisionFrame30ConeFans(benchmark::State& state) {
    constexpr float kRadius = 5, kAngle = 80;
    constexpr int kRays = 33;  // 80 degrees at 0.4 rays a degree, both ends
    Stage s = Build();
    RaycastHit hit;
    RayFan fan;
    int hits = 0;
    float sway = 0.05f;
    for (auto _ : state) {
        sway = -sway;
        for (GameObject* crew : s.crew) crew->transform()->Translate({sway, 0, 0});
        Physics::SyncTransforms();
        for (GameObject* crew : s.crew) {
            Vector3 p = crew->transform()->position();
            p.z = EyeZ;
            fan.Aim(p, kRadius, s.obstacleMask);
            float first = crew->transform()->eulerAngles().z - kAngle / 2;
            for (int i = 0; i < kRays; ++i) {
                float a = (first + kAngle * static_cast<float>(i) / (kRays - 1)) * 0.017453292f;
                hits += fan.Raycast({-std::sin(a), std::cos(a), 0}, hit, kRadius) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit share"] =
        static_cast<double>(hits) / (static_cast<double>(state.iterations()) * 30 * kRays);
    TearDown();
}
BENCHMARK(BM_VisionFrame30ConeFans)->Unit(benchmark::kMicrosecond);

// What the first query of a frame costs when the 30 crewmates have moved: the colliders are
// brought up to date and the query tree refitted, then one short ray is cast.
void BM_FrameSyncAfter30Moves(benchmark::State& state) {
    Stage s = Build();
    float sway = 0.05f;
    for (auto _ : state) {
        sway = -sway;
        for (GameObject* crew : s.crew) crew->transform()->Translate({sway, 0, 0});
        Physics::SyncTransforms();
        benchmark::DoNotOptimize(Physics::Raycast({-5, -5, EyeZ}, {-1, 0, 0}, 1));
    }
    TearDown();
}
BENCHMARK(BM_FrameSyncAfter30Moves)->Unit(benchmark::kMicrosecond);

// The detection half of the same cones: one sphere overlap each, radius 5, on the
// characters' layer.
void BM_Overlap30Spheres(benchmark::State& state) {
    Stage s = Build();
    int ground = LayerMask::GetMask("Ground");
    size_t found = 0;
    for (auto _ : state) {
        for (GameObject* crew : s.crew)
            found += Physics::OverlapSphere(crew->transform()->position(), 5, ground).size();
        benchmark::DoNotOptimize(found);
    }
    TearDown();
}
BENCHMARK(BM_Overlap30Spheres)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One physics step on a big stage that hardly moves: 100,000 still boxes, 8 kinematic
// crewmates walking among them and 8 dynamic crates falling onto them. A step should cost what
// moves, not what stands.
void BM_StepAmong100000StillBoxes(benchmark::State& state) {
    for (int i = 0; i < 100000; ++i) {
        Vector3 p{static_cast<float>(i % 316) * 2, static_cast<float>(i / 316) * 2, -1};
        AddBox(Place("Obstacle", "Obstacle", p, 7.0f * static_cast<float>(i % 13)), {1, 1, 2});
    }
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 8; ++i) {
        GameObject* go = Place("CrewMate", "Ground", {1.0f + 9 * i, 1, 0});
        auto* body = go->AddComponent<CapsuleCollider>();
        body->direction = 2;
        body->radius = 0.35f;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        walkers.push_back(go);
        GameObject* crate = Place("Crate", "Default", {4.0f + 9 * i, 5, -4});
        AddBox(crate, {0.5f, 0.5f, 0.5f});
        crate->AddComponent<Rigidbody>()->isKinematic = false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 5; ++i) world.Step(0.02f);  // the broadphase settles as in play
    float sway = 0.05f;
    for (auto _ : state) {
        sway = -sway;
        for (GameObject* go : walkers) go->transform()->Translate({sway, 0, 0});
        world.Step(0.02f);
    }
    TearDown();
}
BENCHMARK(BM_StepAmong100000StillBoxes)->Unit(benchmark::kMillisecond);

}  // namespace
