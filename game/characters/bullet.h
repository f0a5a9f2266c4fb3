#pragma once
#include <functional>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace game {

// A shooting weapon's projectile. A light one flies straight at its target's hit point, a
// heavy one is lobbed at the target's feet and calls back when it lands. Either kills the
// first crewmate it touches and stops at a crewmate or the ground; one with an explosion
// sphere then grows it and kills every crewmate it reaches. It removes itself a while after
// it was fired, or after its hit.
class Bullet : public platform::Behaviour {
public:
    bool IsHeavy = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("rigid", rigid);
        v("col", col);
        v("explosionCol", explosionCol);
        v("explosionDuration", explosionDuration);
        v("explosionSfx", explosionSfx);
        v("meshRenderer", meshRenderer);
        v("eHit", eHit);
        v("trail", trail);
        v("eTrail", eTrail);
        v("shootingAngle", shootingAngle);
        v("velocity", velocity);
        v("selfDestroyTime", selfDestroyTime);
        v("IsHeavy", IsHeavy);
    }

    void Activate(platform::Vector3 target, std::function<void()> onHit);
    // The heavy launch impulse: toward the target and lifted off the ground.
    platform::Vector3 GetTempForce(platform::Vector3 startPos, platform::Vector3 target) const;
    void OnHitTarget();
    void SelfDestruct();

    bool IsActive() const { return isActive; }

    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<platform::Rigidbody> rigid;
    platform::Ref<platform::Collider> col;
    platform::Ref<platform::SphereCollider> explosionCol;
    float explosionDuration = 0;
    platform::Ref<platform::AudioClip> explosionSfx;
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::Ref<platform::ParticleSystem> eHit;
    platform::Ref<platform::TrailRenderer> trail;
    platform::Ref<platform::ParticleSystem> eTrail;
    float shootingAngle = 1;  // degrees
    float velocity = 1;
    float selfDestroyTime = 5;
    bool isActive = false;
    platform::Vector3 targetPos;
    std::function<void()> onHitGround;
    float originExplosionSize = 0;

    platform::Co CoExplode();
};

}  // namespace game
