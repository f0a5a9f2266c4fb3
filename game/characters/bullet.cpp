/*
 * Launches a projectile, turns it in flight and ends it in a hit or an explosion. Activate arms it
 * and gives a single impulse; from there physics carries it and FixedUpdate only turns it along
 * its velocity. The first crewmate or ground it touches goes through OnHitTarget, which clears
 * isActive, and that flag switches OnTriggerEnter from first-hit handling to explosion kills. The
 * object stays until the SelfDestruct timer, started at launch and restarted by the hit, runs out.
 */
#include "game/characters/bullet.h"

#include <cmath>

#include "game/characters/victims.h"
#include "game/flow/constants.h"
#include "game/flow/flow_services.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/tween/tween.h"

namespace game {

using platform::Vector3;

namespace {

constexpr float kGrowDuration = 0.1f;
constexpr float kExplodeDelay = 0.02f;
constexpr float kExplosionSoundDelay = 0.15f;
const std::string kSelfDestruct = "SelfDestruct";

}  // namespace

void Bullet::Activate(Vector3 target, std::function<void()> onHit) {
    targetPos = target;
    onHitGround = std::move(onHit);
    if (explosionCol) {
        explosionCol->set_enabled(false);
        if (col) {
            explosionCol->gameObject()->tag = col->gameObject()->tag;
            explosionCol->gameObject()->layer = col->gameObject()->layer;
            explosionCol->isTrigger = col->isTrigger;
        }
        // The full radius is remembered here for CoExplode to grow to, so a second call before the
        // explosion would record 0 instead.
        originExplosionSize = explosionCol->radius;
        explosionCol->radius = 0;
    }
    isActive = true;
    platform::Tween::Scale(gameObject(), {1, 1, 1}, kGrowDuration);
    const Vector3 from = transform()->position();
    if (rigid) {
        // Both launches start from a unit direction, so the distance to the target does not change
        // the strength of the shot.
        const Vector3 impulse =
            IsHeavy ? GetTempForce(from, targetPos) : (targetPos - from).normalized() * velocity;
        rigid->AddForce(impulse, platform::ForceMode::Impulse);
    }
    Invoke(kSelfDestruct, selfDestroyTime);
}

// The lift is the tangent of the angle, set against a direction of length 1. At 45 degrees it is
// 1, so a level shot leaves at 45 degrees with about 1.41 times `velocity`; at the default 1
// degree it is only about 0.017.
Vector3 Bullet::GetTempForce(Vector3 startPos, Vector3 target) const {
    const Vector3 lift = Vector3(0, 0, -1) * std::tan(shootingAngle * platform::Mathf::Deg2Rad);
    return ((target - startPos).normalized() + lift) * velocity;
}

void Bullet::FixedUpdate() {
    if (!isActive || !rigid) return;
    const Vector3 v = rigid->velocity();
    // Up is away from the ground, so a shot along the ground turns about a well-defined axis.
    if (v.sqrMagnitude() > 0)
        transform()->set_rotation(platform::Quaternion::LookRotation(v, Vector3(0, 0, -1)));
}

void Bullet::OnTriggerEnter(platform::Collider& other) {
    CrewMate* crewMate = CrewMateIn(other);
    if (!isActive) {
        // After the first hit only the explosion sphere is still about.
        if (crewMate && other.CompareTag(Constants::Tag::CrewMate)) Kill(crewMate, "bullet");
        return;
    }
    if (other.CompareTag(Constants::Tag::CrewMate)) {
        // Comes before the kill, so isActive is already false for whatever the death sets off.
        OnHitTarget();
        Kill(crewMate, "bullet");
    } else if (other.CompareTag(Constants::Tag::Ground)) {
        OnHitTarget();
        if (onHitGround) onHitGround();
    } else {
        return;  // obstacles and the rest: it flies on
    }
    if (explosionCol) StartCoroutine(CoExplode());
}

// Hides and stops the bullet but keeps its object, because the hit particles and CoExplode still
// have to run on it.
void Bullet::OnHitTarget() {
    if (!isActive) return;
    isActive = false;
    if (rigid) {
        rigid->set_velocity({});
        rigid->set_angularVelocity({});
        rigid->useGravity = false;
    }
    if (col) col->set_enabled(false);
    if (trail) trail->Clear();
    if (meshRenderer) meshRenderer->set_enabled(false);
    if (eHit) eHit->Play();
    if (eTrail) eTrail->Stop();
    // Without the cancel the launch timer would still fire. With 5 seconds, a bullet that hits 4
    // seconds after launch goes at 9 seconds, not at 5.
    CancelInvoke(kSelfDestruct);
    Invoke(kSelfDestruct, selfDestroyTime);
}

void Bullet::SelfDestruct() {
    isActive = false;
    platform::Destroy(gameObject());
}

// Grows the sphere for a third of explosionDuration and holds it for the rest: with 0.9 it grows
// for 0.3 seconds, stays full for 0.6 and is then switched off. selfDestroyTime has to be longer
// than all this, or the object goes first.
platform::Co Bullet::CoExplode() {
    co_await platform::Wait(kExplodeDelay);
    if (!explosionCol) co_return;
    explosionCol->set_enabled(true);
    // The tween gets its own reference and checks it at each step, so it does not depend on the
    // bullet's members.
    platform::Ref<platform::SphereCollider> sphere = explosionCol;
    platform::Tween::Value<float>(gameObject(), 0.0f, originExplosionSize, explosionDuration / 3,
                                  [sphere](float r) {
                                      if (sphere) sphere->radius = r;
                                  });
    sound::PlaySingleDelay(explosionSfx.get(), kExplosionSoundDelay, 0, 1, false, 1);
    co_await platform::Wait(explosionDuration);
    if (explosionCol) explosionCol->set_enabled(false);
}

}  // namespace game
