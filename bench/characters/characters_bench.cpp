/*
 * Times Engine::Frame on a small stage loaded from JSON text, with one imposter walking and four
 * bullet slots kept filled. Setup registers the types, loads the stage and spawns the characters
 * under its first root. Each pass redirects the walker and replaces spent bullets with the timer
 * paused, then times a single frame. Distance and shots add up over the passes and are reported
 * per game second.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/type_setup.h"
#include "game/characters/bullet.h"
#include "game/characters/imposter.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tweens.h"

using namespace platform;

namespace {

// A 20 x 20 floor with a navigation surface and two crates, as a stage template is made.
const char* kStage = R"({ "objects": [
  { "id": 1, "name": "Stage", "components": [ { "type": "NavMeshSurface" } ] },
  { "id": 2, "name": "Floor", "tag": "Ground", "layer": "Ground", "parent": 1,
    "transform": { "position": [0, 0, 0.1], "scale": [20, 20, 0.2] },
    "components": [ { "type": "BoxCollider" } ] },
  { "id": 3, "name": "Crate", "layer": "Obstacle", "parent": 1,
    "transform": { "position": [3, 0, -0.6], "scale": [1.2, 1.2, 1.2] },
    "components": [ { "type": "BoxCollider" } ] },
  { "id": 4, "name": "Crate", "layer": "Obstacle", "parent": 1,
    "transform": { "position": [-3, 2, -0.6], "scale": [1.2, 1.2, 1.2] },
    "components": [ { "type": "BoxCollider" } ] } ] })";

GameObject* Spawn(const char* path, Transform* parent, Vector3 at) {
    GameObject* go = Instantiate(Resources::Load<GameObject>(path), parent);
    go->transform()->set_position(at);
    go->SetActive(true);
    return go;
}

// One frame of the imposter walking back and forth across the stage (agent, attack ray every
// physics step, animators, step dust) while four light bullets fly (bodies, triggers, trails).
void BM_ImposterAndFourBullets(benchmark::State& state) {
    Debug::SetQuiet(true);
    Application::isHeadless = true;
    Application::assetPath = SS_ASSET_DIR;
    // Must come before LoadText, which meets component type names such as NavMeshSurface in the
    // stage text.
    app::RegisterAllTypes();
    Physics::EnsureSettingsLoaded();
    Tweens::Init(2000);
    LoadResult stage = SceneLoader::LoadText(kStage, "bench_stage.json", Scenes::Active());
    Transform* root = stage.roots.at(0)->transform();
    auto* imposter = Spawn("Characters/Imposter", root, {0, -6, 0})->GetComponent<game::Imposter>();
    imposter->SetUp({}, game::State::Idle, game::CharacterAnimationState::IdleKnife, 1);
    imposter->ResetStates();
    auto* agent = imposter->GetComponent<NavMeshAgent>();
    std::array<Ref<game::Bullet>, 4> bullets;
    const std::array<Vector3, 2> ends{Vector3(0, -6, 0), Vector3(0, 6, 0)};
    int leg = 0, shots = 0;
    float walked = 0;
    Vector3 last = imposter->transform()->position();
    for (int i = 0; i < 3; ++i) Engine::Frame(1.0f / 60);

    for (auto _ : state) {
        state.PauseTiming();
        // On arrival the target flips to the other end: leg goes from 0 to 1 first, which sends
        // the imposter from its spawn at y -6 to y 6.
        if (agent->remainingDistance() <= agent->stoppingDistance) {
            leg = 1 - leg;
            agent->SetDestination(ends[static_cast<size_t>(leg)]);
        }
        // A bullet that flew off the floor is fired again from the middle.
        for (size_t k = 0; k < bullets.size(); ++k) {
            // The slots start empty, so the first pass fires all four. Later a slot is refilled
            // once its bullet is gone or 9 or more units from the origin.
            if (bullets[k] && bullets[k]->transform()->position().magnitude() < 9) continue;
            if (bullets[k]) Destroy(bullets[k]->gameObject());
            GameObject* shot = Spawn("Characters/Bullets/BulletLight", root, {0, 0, -0.6f});
            bullets[k] = shot->GetComponent<game::Bullet>();
            ++shots;
            // Spreads the shots by slot, at 0.4, 1.7, 3.0 and 4.3 radians. The aim point lies 10
            // units out, past the limit of 9 above.
            const float a = 1.3f * static_cast<float>(k) + 0.4f;
            bullets[k]->Activate({std::cos(a) * 10, std::sin(a) * 10, -0.6f}, {});
        }
        state.ResumeTiming();
        Engine::Frame(1.0f / 60);
        walked += (imposter->transform()->position() - last).magnitude();
        last = imposter->transform()->position();
    }
    // Game time, not wall time: each pass advances 1/60 s, so 600 passes make 10 seconds and 15
    // units walked give 1.5.
    const double seconds = static_cast<double>(state.iterations()) / 60;
    state.counters["walk m/s"] = walked / seconds;
    state.counters["shots/s"] = shots / seconds;
    Scenes::ResetAll();
    Engine::Reset();
    Tweens::Reset();
}
BENCHMARK(BM_ImposterAndFourBullets)->Unit(benchmark::kMicrosecond);

}  // namespace
