/*
 * Times whole engine frames on a stage of running traps, manholes, loot and furniture, with no
 * display opened. BuildStage sets up the process-wide settings and places the objects through
 * Spawn; the benchmark then warms the stage up, steps it at 60 frames a second and sums one saw
 * blade's movement as proof of activity. Google Benchmark may call the function several times
 * while it settles the iteration count, so the build must be repeatable and the scenes are reset
 * at the end.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "app/type_setup.h"
#include "game/stage_objects/loot.h"
#include "game/stage_objects/manhole.h"
#include "game/stage_objects/obstacle.h"
#include "game/stage_objects/saw.h"
#include "game/stage_objects/trap.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/tween/tweens.h"

using namespace platform;

namespace {

// The path must name a loadable object, since the result goes straight to Instantiate. The copy is
// positioned before it is activated, so it becomes active already in place.
GameObject* Spawn(const std::string& path, Vector3 at) {
    GameObject* copy = Instantiate(Resources::Load<GameObject>(path), nullptr);
    copy->transform()->set_position(at);
    copy->SetActive(true);
    return copy;
}

// A 30 x 50 stage: 10 traps turned on (4 cycling saws, 3 lasers, 3 cameras), 6 manholes,
// 40 loot (30 coins, 5 keys, 5 boxes) and 15 pieces of furniture, spread so that nothing
// overlaps.
void BuildStage() {
    Debug::SetQuiet(true);
    Application::assetPath = SS_ASSET_DIR;
    app::RegisterAllTypes();
    // Settings are loaded before the first layer name is looked up below.
    Physics::EnsureSettingsLoaded();
    Tweens::Init(2000);
    GameObject* floor = Scenes::Active().CreateObject("Floor");
    floor->layer = LayerMask::NameToLayer("Ground");
    // Half the thickness is 0.1, so the floor fills z from 0 to 0.2 and its face lies at z = 0,
    // where the objects stand.
    floor->transform()->set_position({15, 25, 0.1f});
    floor->AddComponent<BoxCollider>()->size = {30, 50, 0.2f};
    const char* traps[] = {"Saw",   "Saw",   "Saw",    "Saw",    "Laser",
                           "Laser", "Laser", "Camera", "Camera", "Camera"};
    for (int i = 0; i < 10; ++i) {
        auto* trap = Spawn(std::string("StageObjects/") + traps[i],
                           {5.0f + 10.0f * static_cast<float>(i % 3),
                            4.0f + 5.0f * static_cast<float>(i / 3), 0})
                         ->GetComponent<game::Trap>();
        // The times are set before Turn so that the trap starts with them.
        trap->activeTime = 2;
        trap->cooldown = 1;
        trap->Turn(true);
    }
    for (int i = 0; i < 6; ++i)
        Spawn("StageObjects/Manhole", {3.0f + 4.8f * static_cast<float>(i), 24, 0});
    for (int i = 0; i < 40; ++i) {
        // In rows of ten, coins fill y = 28, 31 and 34, while keys and boxes share y = 37.
        const char* kind = i < 30   ? "StageObjects/Coin"
                           : i < 35 ? "StageObjects/Key"
                                    : "StageObjects/LootBox";
        Spawn(kind, {1.5f + 3.0f * static_cast<float>(i % 10),
                     28.0f + 3.0f * static_cast<float>(i / 10), 0})
            ->GetComponent<game::Loot>()
            ->SetUp();
    }
    // The loop below takes exactly 15 names, five to a row.
    const char* kinds[] = {"Bed",          "Bin",           "Box",         "Cassette", "Computer",
                           "ControlBoard", "ElectricBox",   "Locker",      "Reactor",  "Resources",
                           "RoundTable",   "SteeringChair", "SyncScreens", "Wall1",    "Box"};
    for (int i = 0; i < 15; ++i)
        Spawn(
            std::string("StageObjects/Obstacles/") + kinds[i],
            {3.0f + 6.0f * static_cast<float>(i % 5), 42.0f + 3.5f * static_cast<float>(i / 5), 0});
}

}  // namespace

// One frame of the stage: saws shuttling and spinning, lasers casting, cycles counting down,
// the physics step with every trigger standing still.
static void BM_StageObjectsFrame(benchmark::State& state) {
    BuildStage();
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0f / 60);
    // The blades' travel during the run shows the saws were really running.
    float travel = 0;
    auto* saw = FindObjectOfType<game::Saw>();
    float x = saw->Blade()->localPosition().x;
    for (auto _ : state) {
        Engine::Frame(1.0f / 60);
        const float now = saw->Blade()->localPosition().x;
        // Adds the distance without its sign, so a blade going out and back doesn't cancel to
        // zero.
        travel += now > x ? now - x : x - now;
        x = now;
    }
    state.counters["blade_travel_per_frame"] = travel / static_cast<float>(state.iterations());
    Scenes::ResetAll();
}
BENCHMARK(BM_StageObjectsFrame)->Unit(benchmark::kMicrosecond);
