#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

using namespace platform;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Idle : public Behaviour {};

class Waiter : public Behaviour {
public:
    int laps = 0;
    Co Loop() {
        while (true) {
            co_await Wait(0.05f);
            ++laps;
            co_await NextFrame();
        }
    }
};

void Teardown() {
    Scenes::ResetAll();
    Engine::Reset();
}

// One frame with 10,000 behaviours that each update, plus 10,000 that do not.
void BM_FrameOf10000Updates(benchmark::State& state) {
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = Scenes::Active().CreateObject("spinner");
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
    }
    Engine::Frame(1.0f / 60);  // starts, and idle behaviours drop out of the lists
    for (auto _ : state) Engine::Frame(1.0f / 60);
    Teardown();
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

// One frame with 1,000 running timed sequences waiting on game time.
void BM_FrameOf1000Sequences(benchmark::State& state) {
    for (int i = 0; i < 1000; ++i) {
        auto* w = Scenes::Active().CreateObject("waiter")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    for (auto _ : state) Engine::Frame(1.0f / 60);
    Teardown();
}
BENCHMARK(BM_FrameOf1000Sequences)->Unit(benchmark::kMicrosecond);

// Making and destroying an object tree, the cost behind every spawn.
void BM_CreateAndDestroy100Objects(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Destroy(Scenes::Active().CreateObject("temp"));
        Engine::Frame(1.0f / 60);
    }
    Teardown();
}
BENCHMARK(BM_CreateAndDestroy100Objects)->Unit(benchmark::kMicrosecond);

// 1,000 objects of six components each (the transform and five behaviours).
std::vector<GameObject*> BusyObjects() {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Scenes::Active().CreateObject("busy");
        for (int k = 0; k < 4; ++k) go->AddComponent<Idle>();
        go->AddComponent<Spinner>();
        objects.push_back(go);
    }
    return objects;
}

// Each object asked for a component it has (the last) and one it lacks: the per-frame lookups
// of UI walks and game code. After the first pass every answer comes from the object's cache.
void BM_GetComponentOn1000Objects(benchmark::State& state) {
    std::vector<GameObject*> objects = BusyObjects();
    for (auto _ : state) {
        for (GameObject* go : objects) {
            benchmark::DoNotOptimize(go->GetComponent<Spinner>());
            benchmark::DoNotOptimize(go->GetComponent<Waiter>());
        }
    }
    Teardown();
}
BENCHMARK(BM_GetComponentOn1000Objects)->Unit(benchmark::kMicrosecond);

// The same two lookups with nothing kept: the search through the component list (a cast per
// component) and the keeping of its answer, as the first lookup after any change pays it.
// The objects are made afresh, untimed, before each pass.
void BM_GetComponentOn1000ObjectsUncached(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Teardown();
        std::vector<GameObject*> objects = BusyObjects();
        state.ResumeTiming();
        for (GameObject* go : objects) {
            benchmark::DoNotOptimize(go->GetComponent<Spinner>());
            benchmark::DoNotOptimize(go->GetComponent<Waiter>());
        }
    }
    Teardown();
}
BENCHMARK(BM_GetComponentOn1000ObjectsUncached)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
