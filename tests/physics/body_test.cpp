/*
 * Runs bodies through fixed steps and checks where they end up and how fast they move: under
 * gravity, forces, constraints, kinematic control, teleports, spin and trigger contact. The tests
 * build objects with the fixture's helpers, advance them with Steps, then read the transform, the
 * Rigidbody or a ray cast. Gravity pulls along +Z, so a larger z is lower, and the expected
 * numbers count on a step of 0.02 s.
 */
#include "physics_fixture.h"

using namespace platform;

TEST_F(PhysicsTest, DynamicBodyFallsTowardPlusZAndRestsOnTheFloor) {
    GameObject* floor = Make("Floor", {0, 0, 3});
    Box(floor, {10, 10, 1});  // its top (toward the camera) is at z 2.5
    GameObject* ball = Make("Ball", {0, 0, 0});
    auto* rb = Ball(ball);
    Steps(20);  // 0.4 s of free fall
    // Half of 9.81 times 0.4 squared is about 0.78, so 0.7 leaves room for the error of stepping.
    EXPECT_GT(ball->transform()->position().z, 0.7f);
    EXPECT_NEAR(rb->velocity().z, 9.81f * 0.4f, 0.1f);
    Steps(100);
    // The floor's top at 2.5 less the ball's radius of 0.5.
    EXPECT_NEAR(ball->transform()->position().z, 2.0f, 0.05f);
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    GameObject* go = Make("Mover", {0, 0, 0});
    Box(go, {1, 1, 1});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Steps(10);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    go->transform()->set_position({0, 20, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 20, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.rigidbody.get(), rb);
    // The collider must also have left its old place, not just appeared in the new one.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 100));
    // The move is asked for here and checked after the next step.
    rb->MovePosition({0, -20, 0});
    Steps(1);
    EXPECT_EQ(go->transform()->position(), Vector3(0, -20, 0));
}

// With F = 10, m = 2 and dt = 0.02: Force gives 10 * 0.02 / 2 = 0.1, Acceleration leaves out the
// mass for 0.2, Impulse leaves out the time for 5, and VelocityChange leaves out both for 10.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirKindSays) {
    GameObject* go = Make("Body", {0, 0, 0});
    auto* rb = Ball(go, false);
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    // The step already moves the body at its new speed: for Force, 0.1 * 0.02 = 0.002.
    EXPECT_NEAR(go->transform()->position().x, GetParam().expectedSpeed * 0.02f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenAxesAndSwitchingToKinematicStopMotion) {
    GameObject* go = Make("Body", {0, 0, 0});
    auto* rb = Ball(go);
    rb->constraints = RigidbodyConstraints::FreezePositionZ;
    rb->set_velocity({1, 0, 0});
    Steps(10);
    // Gravity is on for this ball, so only the constraint holds z at 0.
    EXPECT_NEAR(go->transform()->position().z, 0.0f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().x, 0.2f, 1e-3f);
    rb->isKinematic = true;
    Steps(10);
    // At speed 1, ten more steps would have taken it to 0.4.
    EXPECT_NEAR(go->transform()->position().x, 0.2f, 1e-3f);
}

TEST_F(PhysicsTest, GameCodeMovingADynamicBodyTeleportsIt) {
    GameObject* go = Make("Body", {0, 0, 0});
    auto* rb = Ball(go, false);
    rb->set_velocity({1, 0, 0});
    Steps(1);
    go->transform()->set_position({0, 50, 0});
    EXPECT_TRUE(Physics::Raycast({-5, 50, 0}, {1, 0, 0}, 10));  // queries see it there at once
    Steps(1);
    EXPECT_NEAR(go->transform()->position().y, 50.0f, 1e-4f);
    // The teleport put x back to 0, so 0.02 is the travel of the second step alone; the velocity
    // outlives the jump.
    EXPECT_NEAR(go->transform()->position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

// A lobbed bullet: a dynamic body with only a trigger, fired from above the floor (touching
// counts as contact, so it must not start on it), flying an arc and stopped by its handler.
TEST_F(PhysicsTest, TriggerOnlyDynamicBodyFliesUnderGravityAndTriggersOnTheFloor) {
    GameObject* floor = Make("Floor", {0, 0, 1});
    Box(floor, {40, 40, 1});
    // Radius 0.5 puts its underside at z 0, half a unit above the floor's top.
    GameObject* bullet = Make("Bullet", {0, 0, -0.5f});
    bullet->AddComponent<SphereCollider>()->isTrigger = true;
    auto* rb = bullet->AddComponent<Rigidbody>();
    struct Stopper : Behaviour {
        int hits = 0;
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject()->name != "Floor") return;
            ++hits;
            auto* body = GetComponent<Rigidbody>();
            // Without speed and gravity the bullet stays where it touched, which the check on p.z
            // relies on.
            body->set_velocity({});
            body->useGravity = false;
        }
    };
    auto* stopper = bullet->AddComponent<Stopper>();
    rb->AddForce({3, 0, -3}, ForceMode::Impulse);
    Steps(100);
    EXPECT_EQ(stopper->hits, 1);
    Vector3 p = bullet->transform()->position();
    EXPECT_GT(p.x, 1.0f);
    EXPECT_NEAR(p.z, 0.0f, 0.2f);  // the sphere overlaps the floor's top at z 0.5
}

TEST_F(PhysicsTest, AngularVelocityTurnsTheTransformAndSurvivesAKinematicSpell) {
    GameObject* go = Make("Spinner", {0, 0, 0});
    auto* rb = Ball(go, false);
    rb->set_angularVelocity({0, 0, 3.14159265f});
    Steps(25);  // half a second: a quarter turn about Z, +Y toward -X
    Vector3 up = go->transform()->up();
    EXPECT_NEAR(up.x, -1.0f, 1e-3f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
    rb->isKinematic = true;
    Steps(5);
    EXPECT_NEAR(go->transform()->up().x, -1.0f, 1e-3f);
    // The spin set before the kinematic spell resumes by itself, and another quarter turn brings
    // up to -Y.
    rb->isKinematic = false;
    Steps(25);
    EXPECT_NEAR(go->transform()->up().y, -1.0f, 1e-3f);
}
