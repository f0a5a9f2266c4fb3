/*
 * Times copying a character rig and stepping the animators of a group of copies. Both benchmarks
 * get their template from Rig, which prepares the platform on its first call only, and then work
 * on instances, never on the loaded template itself.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/type_setup.h"
#include "platform/anim/animator.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"

using namespace platform;

namespace {

GameObject* Rig(const char* path) {
    static bool ready = false;
    if (!ready) {
        Debug::SetQuiet(true);
        Application::isHeadless = true;
        Application::assetPath = SS_ASSET_DIR;
        app::RegisterAllTypes();
        Physics::EnsureSettingsLoaded();  // the layer names
        ready = true;
    }
    std::string error;
    GameObject* rig = Resources::Load<GameObject>(path, &error);
    // A failed load ends the whole program with the loader's message, so callers use the result
    // without a null check.
    if (!rig) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return rig;
}

}  // namespace

// A copy of the imposter's figure with its ten weapon slots, as a level's set-up makes one.
static void BM_CopyImposterRig(benchmark::State& state) {
    GameObject* rig = Rig("models/rigs/Imposter");
    for (auto _ : state) {
        GameObject* copy = Instantiate(rig);
        benchmark::DoNotOptimize(copy);
        // Destroying inside the loop keeps copies from piling up, and its cost is part of the
        // measured time.
        DestroyImmediate(copy);
    }
}
BENCHMARK(BM_CopyImposterRig);

// One animator step of 30 figures, each running or walking on its own phase.
static void BM_ThirtyFiguresAnimating(benchmark::State& state) {
    GameObject* rig = Rig("models/rigs/Crewmate");
    std::vector<GameObject*> copies;
    for (int i = 0; i < 30; ++i) {
        GameObject* copy = Instantiate(rig);
        copy->SetActive(true);
        auto* animator = copy->GetComponent<Animator>();
        // Odd figures run and even ones walk, with start phases spread over the clip: figure 10
        // walks from 0.33, figure 15 runs from 0.5.
        animator->Play(i % 2 ? "run01" : "walk01", 0, static_cast<float>(i) / 30.0f);
        copies.push_back(copy);
    }
    for (auto _ : state) Animator::UpdateAll(1.0f / 60.0f);
    for (GameObject* copy : copies) DestroyImmediate(copy);
}
BENCHMARK(BM_ThirtyFiguresAnimating);
