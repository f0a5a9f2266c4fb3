#include "game/stage_objects/obstacle.h"

#include "game/flow/constants.h"
#include "platform/core/event_log.h"
#include "platform/math/mathf.h"
#include "platform/physics/layer_mask.h"

namespace game {

using platform::Vector3;

namespace {

// A range whose ends may be given either way round.
float Draw(const rfloat& range) {
    return platform::Random::Range(range.Min, range.Max);
}

}  // namespace

void Obstacle::OnHit(Vector3 hitVelocity) {
    platform::EventLog::Emit("obstacle_hit", {{"name", gameObject()->name}});
    if (--HitPoints > 0) return;
    if (col)
        col->gameObject()->layer =
            platform::LayerMask::NameToLayer(Constants::Layer::DisabledGround);
    if (!rigid) return;
    const Vector3 n = hitVelocity.magnitude() > 0 ? hitVelocity.normalized() : Vector3();
    rigid->isKinematic = false;
    rigid->useGravity = true;
    rigid->AddForce({n.y * Draw(hitForceX), n.z * Draw(hitForceX), Draw(hitForceY)},
                    platform::ForceMode::Impulse);
    // The spin range reads as degrees a second: as radians, 300 to 500 a second tears the
    // body through the floor and flings it off the stage.
    const float k = platform::Mathf::Deg2Rad;
    rigid->set_angularVelocity(
        {k * Draw(hitAngularForce), k * Draw(hitAngularForce), k * Draw(hitAngularForce)});
}

void Obstacle::SelfReset(const StageTransform& snapshot) {
    gameObject()->layer = platform::LayerMask::NameToLayer(Constants::Layer::Obstacle);
    if (rigid) {
        rigid->set_velocity({});
        rigid->set_angularVelocity({});
        rigid->isKinematic = true;
    }
    transform()->set_position(snapshot.Position);
    transform()->set_localEulerAngles(snapshot.Rotation);
    transform()->set_localScale(snapshot.Scale);
}

}  // namespace game
