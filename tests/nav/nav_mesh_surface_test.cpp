/*
 * Loads small scenes from JSON text and checks the mesh that a NavMeshSurface builds from the
 * colliders under its object. Loading alone triggers the build, so the tests look at NavMesh right
 * after LoadStage without running a frame. The fixture must load the physics settings and register
 * the physics and nav types before any scene is read, because the text refers to layers and
 * components by name. Later tests cover the end of a stage's life and a stage without a floor.
 */
#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_types.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

namespace {

// A 12 x 6 floor (scaled unit box, top at Z 0) with one thing of each kind standing on it,
// each centred on its own spot along y 3.
const char* kStage = R"({ "objects": [
  { "id": 1, "name": "Stage", "components": [
      { "type": "NavMeshSurface", "fields": { "agentRadius": 0.4 } } ] },
  { "id": 2, "name": "Floor", "parent": 1, "layer": "Ground",
    "transform": { "position": [6, 3, 0.1], "scale": [12, 6, 0.2] },
    "components": [ { "type": "BoxCollider" } ] },
  { "id": 3, "name": "Wall", "parent": 1, "layer": "Obstacle",
    "transform": { "position": [2, 3, -1], "euler": [0, 0, 45] },
    "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 2] } } ] },
  { "id": 4, "name": "Pillar", "parent": 1, "layer": "Obstacle",
    "transform": { "position": [4, 3, -1] },
    "components": [ { "type": "CapsuleCollider",
                      "fields": { "radius": 0.5, "height": 2, "direction": 2 } } ] },
  { "id": 5, "name": "Knocked", "parent": 1, "layer": "DisabledGround",
    "transform": { "position": [6, 3, -1] },
    "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 2] } } ] },
  { "id": 6, "name": "Sensor", "parent": 1, "layer": "Obstacle",
    "transform": { "position": [8, 3, -1] },
    "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 2], "isTrigger": true } } ] },
  { "id": 7, "name": "HitBox", "parent": 1, "layer": "Ground",
    "transform": { "position": [10, 3, -1] },
    "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1, 2] } },
                    { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } } ] }
] })";

// The search reaches only 0.05, so this asks whether the mesh lies practically at p. A larger
// reach would find the rim of a hole and call its inside walkable.
bool Walkable(Vector3 p) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.05f);
}

}  // namespace

class NavSurfaceTest : public NavTest {
protected:
    // The base SetUp comes first so that errors logged by the steps below are already collected.
    void SetUp() override {
        NavTest::SetUp();
        Physics::LoadSettings(Physics::DefaultSettingsPath());  // the game's layer names
        RegisterPhysicsTypes();
        RegisterNavTypes();
    }
    // Returns the stage's root object, or null after a failed load, so a caller should check it
    // before use.
    GameObject* LoadStage() {
        LoadResult r = SceneLoader::LoadText(kStage, "stage.scene.json", Scenes::Active());
        EXPECT_TRUE(r.ok()) << r.error;
        return r.ok() ? r.roots.at(0) : nullptr;
    }
};

TEST_F(NavSurfaceTest, FloorsAndObstaclesComeFromTheCollidersBelowIt) {
    ASSERT_NE(LoadStage(), nullptr);
    ASSERT_TRUE(NavMesh::hasData()) << "built as the stage came in";
    struct Case {
        const char* what;
        Vector3 probe;
        bool walkable;
    };
    // The stage sets agentRadius to 0.4, which widens each hole. The capsule ends at y 3.5 but
    // blocks up to about 3.9, so 3.75 is refused. The turned wall's corner lies half a diagonal,
    // 0.71, from its centre, at y 3.71.
    const Case cases[] = {
        {"open floor", {1, 1, 0}, true},
        {"turned wall: its corner reaches y 3.7", {2, 3.6f, 0}, false},
        {"upright capsule", {4, 3, 0}, false},
        {"within the radius of the capsule's edge", {4, 3.75f, 0}, false},
        {"knocked obstacle on another layer", {6, 3, 0}, true},
        {"trigger on the obstacle layer", {8, 3, 0}, true},
        {"a body's collider on the floor layer is no floor nor hole", {10, 3, 0}, true},
        {"beyond the floor", {13, 3, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Walkable(c.probe), c.walkable) << c.what;
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavSurfaceTest, DestroyingTheStageDropsItsMeshButNotANewerOne) {
    GameObject* first = LoadStage();
    ASSERT_NE(first, nullptr);
    NavMeshAgent* agent = MakeAgent({1, 1, 0});
    ASSERT_TRUE(agent->isOnNavMesh());

    // A new stage comes in before the old one's destruction takes effect.
    Destroy(first);
    // Destroy waits for the frame, so both stages exist here and the second has already replaced
    // the mesh. When the first one goes in the next frame, it must leave that mesh alone.
    GameObject* second = LoadStage();
    Frames(1);
    EXPECT_TRUE(NavMesh::hasData());
    EXPECT_TRUE(agent->isOnNavMesh());

    // Takes effect without a frame. The agent is not part of the stage, so it outlives it and can
    // report that it has no mesh.
    DestroyImmediate(second);
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavSurfaceTest, AStageWithNothingToWalkOnSaysSo) {
    const char* bare = R"({ "objects": [ { "id": 1, "name": "Bare",
        "components": [ { "type": "NavMeshSurface" } ] } ] })";
    // The load still succeeds: a surface that cannot build logs errors but does not fail the
    // scene.
    ASSERT_TRUE(SceneLoader::LoadText(bare, "bare.scene.json", Scenes::Active()).ok());
    EXPECT_FALSE(NavMesh::hasData());
    // The first message gives the reason and the second names the object, so both are needed to
    // find the faulty stage.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no floor to walk on"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Bare"), std::string::npos) << errors[1];
}
