// A ray fan answers every ray of its radius exactly as a plain ray cast does, also after the
// shapes near it moved or came since it was aimed.
#include <cmath>

#include "physics_fixture.h"
#include "platform/core/random.h"

using namespace platform;

namespace {

class RayFanTest : public PhysicsTest {
protected:
    // Turned boxes, spheres and upright capsules scattered round the origin, some beyond reach.
    void Scatter() {
        Random::InitState(11);
        for (int i = 0; i < 40; ++i) {
            GameObject* go = Make("Shape", {Random::Range(-9.0f, 9.0f), Random::Range(-9.0f, 9.0f),
                                            Random::Range(-1.0f, 0.5f)});
            go->transform()->set_eulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
            if (i % 3 == 0) {
                go->AddComponent<SphereCollider>()->radius = Random::Range(0.2f, 0.8f);
            } else if (i % 3 == 1) {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->direction = 2;
                c->radius = 0.3f;
            } else {
                Box(go, {Random::Range(0.3f, 2.0f), Random::Range(0.3f, 2.0f), 1});
            }
        }
    }
    // Both ways of casting agree on a full turn of rays.
    static void ExpectSameAsRaycast(const RayFan& fan, float length) {
        for (int i = 0; i < 360; ++i) {
            float a = static_cast<float>(i) * 0.017453292f;
            Vector3 dir{std::sin(a), std::cos(a), 0};
            RaycastHit viaFan, plain;
            bool hitFan = fan.Raycast(dir, viaFan, length);
            bool hitPlain = Physics::Raycast(fan.origin(), dir, plain, length);
            ASSERT_EQ(hitFan, hitPlain) << "ray " << i;
            if (!hitPlain) continue;
            EXPECT_EQ(viaFan.collider.get(), plain.collider.get()) << "ray " << i;
            EXPECT_FLOAT_EQ(viaFan.distance, plain.distance) << "ray " << i;
        }
    }
};

TEST_F(RayFanTest, SeesWhatRaycastSeesWithinItsRadiusAndBeyond) {
    Scatter();
    RayFan fan;
    fan.Aim({0.5f, -0.3f, -0.2f}, 6, Physics::DefaultRaycastLayers);
    ExpectSameAsRaycast(fan, 6);
    ExpectSameAsRaycast(fan, 3);
    ExpectSameAsRaycast(fan, 12);  // longer than the radius: handed to Raycast
    // A flat region ahead of the origin: rays ending outside it are handed on too.
    fan.Aim({0.5f, -0.3f, -0.2f}, Bounds({0.5f, 2.7f, -0.2f}, {8, 6.2f, 0.01f}),
            Physics::DefaultRaycastLayers);
    ExpectSameAsRaycast(fan, 2.5f);
}

TEST_F(RayFanTest, ShapesMovedOrAddedAfterAimingAreSeen) {
    Scatter();
    RayFan fan;
    fan.Aim({0, 0, -0.2f}, 6, Physics::DefaultRaycastLayers);
    Box(Make("Newcomer", {0, 2, -0.2f}), {1, 1, 1});
    Make("Mover", {20, 20, 0})->AddComponent<SphereCollider>();
    platform::FindGameObject("Mover")->transform()->set_position({-2, 0, -0.2f});
    Physics::SyncTransforms();
    ExpectSameAsRaycast(fan, 6);
    RaycastHit hit;
    ASSERT_TRUE(fan.Raycast({0, 1, 0}, hit, 6));
    EXPECT_EQ(hit.collider->gameObject()->name, "Newcomer");
}

}  // namespace
