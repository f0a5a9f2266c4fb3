/*
 * Loads bodies and colliders from scene text and checks both their field values and that they work
 * at once: rays hit them, a copied trigger reports contact, and a body falls. The component types
 * are registered before the text is loaded.
 */
#include "platform/physics/physics_types.h"
#include "physics_fixture.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

// A kinematic body with a child trigger capsule, a static box and a falling sphere, all from a
// file; copies made by Instantiate take part like the originals.
TEST_F(PhysicsTest, CollidersAndBodiesComeFromSceneFilesAndAreLive) {
    RegisterPhysicsTypes();
    const char* text = R"({ "objects": [
      { "id": 1, "name": "Guard", "components": [
        { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false,
          "mass": 3, "drag": 0.5, "angularDrag": 0.1, "constraints": 112 } } ] },
      { "id": 2, "name": "Sense", "parent": 1, "components": [
        { "type": "CapsuleCollider", "fields": { "isTrigger": true, "center": [0, 0, -1],
          "radius": 0.25, "height": 3, "direction": 2 } } ] },
      { "id": 3, "name": "Crate", "transform": { "position": [5, 0, 0] }, "components": [
        { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "enabled": true } } ] },
      { "id": 4, "name": "Ball", "transform": { "position": [0, 8, 0] }, "components": [
        { "type": "SphereCollider", "fields": { "radius": 0.75 } },
        { "type": "Rigidbody", "fields": {} } ] } ] })";
    LoadResult r = SceneLoader::LoadText(text, "stage.scene.json", Scenes::Active());
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject* guard = r.roots.at(0);
    auto* rb = guard->GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->mass, 3);
    // The file holds the constraints as the plain number 112.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    auto* capsule = guard->GetComponentInChildren<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger);
    // The capsule's own object has no body, so it belongs to the one on its parent.
    EXPECT_EQ(capsule->attachedRigidbody(), rb);
    // Height 3 along Z counts the round caps, so half of it is 1.5.
    EXPECT_NEAR(capsule->bounds().extents.z, 1.5f, 1e-4f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, -2}, {1, 0, 0}, hit, 10));
    // The capsule's straight side lies at x -0.25, 4.75 from the start at -5.
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), capsule);
    // A hit reports the transform of the body, not that of the child holding the collider.
    EXPECT_EQ(hit.transform(), guard->transform());
    // This ray starts inside the capsule and so passes it by; the crate's near face is at x 4.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    GameObject* copy = Instantiate(guard);
    copy->transform()->set_position({4.5f, 0, 1});  // its capsule now reaches into the crate
    auto* log = copy->AddComponent<TriggerLog>();
    Steps(10);
    EXPECT_EQ(log->calls, std::vector<std::string>{"Enter:Crate"});
    // Sense is a child, so the roots are Guard, Crate and Ball, and index 2 is the ball.
    EXPECT_GT(r.roots.at(2)->transform()->position().z, 0.1f);  // the ball falls
}
