/*
 * Moves the rig toward its target plus offset, then aims it from that new position at a separately
 * eased point.
 */
#include "game/scenery/follow_camera.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

using platform::Vector3;

float EaseShare(float dt, float damping) {
    // With damping 0.25 and dt 1/60 the share is 1 - exp(-0.2), about 0.18.
    if (damping <= 0) return 1;
    // Frame-rate independent: after `damping` seconds about 95 % of the gap is closed.
    return 1 - std::exp(-3 * dt / damping);
}

void FollowCamera::LateUpdate() {
    float dt = platform::Time::deltaTime();
    platform::Transform* self = transform();
    if (Follow) {
        Vector3 goal = Follow->position() + offset;
        self->set_position(
            snap ? goal : Vector3::LerpUnclamped(self->position(), goal, EaseShare(dt, damping)));
    }
    if (LookAt) {
        Vector3 target = LookAt->position();
        aimPoint =
            snap ? target : Vector3::LerpUnclamped(aimPoint, target, EaseShare(dt, lookDamping));
        Vector3 look = aimPoint - self->position();
        // A near-zero vector gives no direction, so the old rotation stays.
        if (look.sqrMagnitude() > 1e-8f)
            self->set_rotation(platform::Quaternion::LookRotation(look));
    }
    // Without any target the snap request waits for one.
    if (Follow || LookAt) snap = false;
}

}  // namespace game
