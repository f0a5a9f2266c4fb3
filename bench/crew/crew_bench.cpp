/*
 * Measures what 30 crewmates' vision cones cost, first as mesh rebuilding alone and then within
 * whole engine frames. Both benchmarks build the same obstacle course before timing starts and
 * tear the scene down afterwards. The first assembles bare cones by hand with settings copied from
 * the crewmate template; the second loads full crewmates and their routes from scene text made in
 * memory, then lets a driver behaviour walk them.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/type_setup.h"
#include "bench/support/bench_stage.h"
#include "game/characters/crew_mate.h"
#include "game/characters/field_of_view.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tweens.h"

using namespace platform;
using namespace bench;

namespace {

// A 30 x 50 stage: floor, outer walls, five inner walls with doorways and 40 crates at odd
// turns, all on the obstacle layer but the floor.
void BuildStage() {
    Debug::SetQuiet(true);
    // The asset path and the type registration have to be in place before MakeCones loads the
    // template or the scene loader reads component names, so both benchmarks call BuildStage
    // first.
    Application::assetPath = SS_ASSET_DIR;
    app::RegisterAllTypes();
    AddFloorAndWalls();
    // Walls stand at y = 8, 16, 24, 32 and 40, each as two boxes that leave a doorway 4 wide
    // centred on gap. For gap 22 the boxes span x 0 to 20 and 24 to 30; for gap 8 they span 0 to 6
    // and 10 to 30. Alternating the two staggers the doorways.
    for (int i = 0; i < 5; ++i) {
        float y = 8.0f + 8.0f * static_cast<float>(i);
        float gap = i % 2 ? 8.0f : 22.0f;
        AddBox(Place("Inner", "Obstacle", {gap / 2 - 1, y, -1}), {gap - 2, 0.4f, 2});
        AddBox(Place("Inner", "Obstacle", {(gap + 30) / 2 + 1, y, -1}), {30 - gap - 2, 0.4f, 2});
    }
    // Eight columns by five rows, the rows falling between the walls. Crate 9 is in column 1, row
    // 1, at (6.1, 11.5), turned 153 degrees.
    for (int i = 0; i < 40; ++i) {
        Vector3 p{2.5f + static_cast<float>(i % 8) * 3.6f, 3.5f + static_cast<float>(i / 8) * 8,
                  -0.6f};
        AddBox(Place("Crate", "Obstacle", p, 17.0f * static_cast<float>(i)), {1.2f, 1.2f, 1.2f});
    }
}

// 30 cones with the crewmate template's settings (radius, angle, rays and edge search).
std::vector<game::FieldOfView*> MakeCones() {
    const auto* crewTemplate = Resources::Load<GameObject>("Characters/CrewMate");
    const game::FieldOfView* shipped =
        crewTemplate ? crewTemplate->GetComponentInChildren<game::FieldOfView>(true) : nullptr;
    std::vector<game::FieldOfView*> cones;
    // An empty list tells the caller that the template or its cone could not be found.
    if (!shipped) return cones;
    // Six columns by five rows: cone 7 stands at (7.2, 10), turned 329 degrees.
    for (int i = 0; i < 30; ++i) {
        Vector3 p{2.0f + static_cast<float>(i % 6) * 5.2f, 2.0f + static_cast<float>(i / 6) * 8, 0};
        GameObject* crew = Place("CrewMate", "Ground", p, 47.0f * static_cast<float>(i));
        // The chain is crew, body, cone, and BM_ConeMeshes30 climbs two parents from the cone to
        // reach the crew. Body and cone are placed at p but then parented with false, so their
        // local positions are cleared to put them on the crew's origin.
        GameObject* body = Place("body", "Default", p);
        body->transform()->SetParent(crew->transform(), false);
        body->transform()->set_localPosition({});
        body->transform()->set_localEulerAngles({-90, 0, 0});
        GameObject* cone = Place("FieldOfView", "Default", p);
        cone->transform()->SetParent(body->transform(), false);
        cone->transform()->set_localPosition({});
        cone->transform()->set_localEulerAngles({});
        auto* fov = cone->AddComponent<game::FieldOfView>();
        fov->viewRadius = shipped->viewRadius;
        fov->viewAngle = shipped->viewAngle;
        fov->meshResolution = shipped->meshResolution;
        fov->edgeResolveIterations = shipped->edgeResolveIterations;
        fov->edgeDstThreshold = shipped->edgeDstThreshold;
        fov->targetMask = shipped->targetMask;
        fov->obstacleMask = shipped->obstacleMask;
        // The filter has to be assigned before the frame below starts the cones, since that is
        // when their meshes are made.
        fov->viewMeshFilter = cone->AddComponent<MeshFilter>();
        cone->AddComponent<MeshRenderer>();
        cones.push_back(fov);
    }
    Engine::Frame(1.0f / 60);  // the cones start: meshes made, checks scheduled
    return cones;
}

// The fan of 30 cones rebuilt once, after their crewmates stepped and turned: rays, edge
// search and mesh update.
void BM_ConeMeshes30(benchmark::State& state) {
    BuildStage();
    std::vector<game::FieldOfView*> cones = MakeCones();
    // After SkipWithError the timed loop does not run its body, so control goes straight on to the
    // teardown.
    if (cones.empty()) state.SkipWithError("no FieldOfView in the crewmate template");
    float sway = 0.05f;
    size_t vertices = 0;
    for (auto _ : state) {
        // Flipping the sign makes each crew step 0.05 one way and turn 1 degree (0.05 x 20), then
        // the reverse on the next pass, so every rebuild starts from changed poses.
        sway = -sway;
        for (game::FieldOfView* fov : cones) {
            Transform* crew = fov->transform()->parent()->parent();
            crew->Translate({sway, 0, 0});
            crew->Rotate({0, 0, sway * 20});
        }
        // The poses were changed outside Engine::Frame, so they are passed to physics before the
        // cones cast their rays. This is part of the measured time.
        Physics::SyncTransforms();
        for (game::FieldOfView* fov : cones) fov->DrawFieldOfView();
        // Reset on each pass, so the counter reports the last rebuild and not a running total. The
        // 30 it is divided by must match the count in MakeCones.
        vertices = 0;
        for (game::FieldOfView* fov : cones) vertices += fov->ViewMesh()->vertices().size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices/cone"] = static_cast<double>(vertices) / 30;
    TearDown();
}
BENCHMARK(BM_ConeMeshes30)->Unit(benchmark::kMicrosecond);

// Stands in for the stage flow's physics step, the one driver of route walking.
class RouteDriver : public Behaviour {
public:
    // Filled after the scene is loaded; until then a fixed step does nothing. The pointers are
    // borrowed from the scene's objects.
    std::vector<game::CrewMate*> crew;
    void FixedUpdate() override {
        for (game::CrewMate* c : crew) c->KeepMoving();
    }
};

// One frame of a stage with 30 crewmates from the shipped template walking routes back and
// forth past the crates, their cones checking five times a second and redrawn every frame:
// the whole frame loop (fixed steps, physics, animators, the cones' late pass), headless.
void BM_StageFrame30CrewOnRoutes(benchmark::State& state) {
    BuildStage();
    Tweens::Init(2000);
    auto* driver = Scenes::Active().CreateObject("Driver")->AddComponent<RouteDriver>();
    std::string text = R"({ "objects": [)";
    // Each pass adds two objects: a route with the odd id 2i + 1 and a crewmate with the even id
    // 2i + 2 that refers back to it. Pass 0 uses ids 1 and 2, pass 29 uses 59 and 60, so none
    // collide. Route 7 runs from (6.7, 10) to (10.7, 12).
    for (int i = 0; i < 30; ++i) {
        const float x = 1.5f + static_cast<float>(i % 6) * 5.2f;
        const float y = 2.0f + static_cast<float>(i / 6) * 8;
        auto number = [](float v) { return std::to_string(v); };
        text += (i ? "," : "") + std::string(R"({ "id": )") + std::to_string(2 * i + 1) +
                R"(, "name": "Route", "components": [ { "type": "PathMakerController",
                  "fields": { "WayPoints": [[)" +
                number(x) + "," + number(y) + ", -0.1], [" + number(x + 4) + "," + number(y + 2) +
                R"(, -0.1]] } } ] },
                { "id": )" +
                std::to_string(2 * i + 2) +
                R"(, "name": "CrewMate", "prefab": "Characters/CrewMate", "overrides": {
                  "transform": { "position": [)" +
                number(x) + "," + number(y) +
                R"(, 0] }, "CrewMate": { "pathMakerController": { "ref": )" +
                std::to_string(2 * i + 1) + R"(, "component": "PathMakerController" } } } })";
    }
    text += "] }";
    LoadResult loaded = SceneLoader::LoadText(text, "crew_bench.json", Scenes::Active());
    if (!loaded.ok()) state.SkipWithError(loaded.error.c_str());
    // The roots include the routes as well, so those without a CrewMate component are passed over.
    for (GameObject* root : loaded.roots)
        if (auto* crew = root->GetComponent<game::CrewMate>()) {
            crew->SetUp({}, game::State::Idle, game::CharacterAnimationState::Idle, 1);
            crew->StartMoving();
            driver->crew.push_back(crew);
        }
    // Half a second of untimed frames, so that start-up work and the first cone checks stay out of
    // the measurement.
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0f / 60);
    for (auto _ : state) Engine::Frame(1.0f / 60);
    // Counts the crewmates actually found and set walking, which should read 30.
    state.counters["crewmates"] = static_cast<double>(driver->crew.size());
    TearDown();
    Tweens::Reset();
}
BENCHMARK(BM_StageFrame30CrewOnRoutes)->Unit(benchmark::kMicrosecond);

}  // namespace
