#pragma once
#include "game/flow/enums.h"
#include "game/flow/stage_transform.h"
#include "game/util/ranged.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

// A piece of stage furniture that blocks the way. Its last hit point gone, a hit knocks it
// flying (it leaves the walls and the walkable map's holes: layer DisabledGround); a reset
// puts it back where the stage found it. It stands on a kinematic body until it is knocked.
class Obstacle : public platform::Behaviour {
public:
    ObstacleType Type = ObstacleType::Box;
    int HitPoints = 1;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Type", Type);
        v("HitPoints", HitPoints);
        v("col", col);
        v("rigid", rigid);
        v("body", body);
        v("hitForceX", hitForceX);
        v("hitForceY", hitForceY);
        v("hitAngularForce", hitAngularForce);
    }

    void OnHit(platform::Vector3 hitVelocity);
    void SelfReset(const StageTransform& snapshot);

private:
    platform::Ref<platform::Collider> col;
    platform::Ref<platform::Rigidbody> rigid;
    platform::Ref<platform::GameObject> body;
    rfloat hitForceX{10, 20};
    rfloat hitForceY{-20, -30};  // toward the camera: up
    rfloat hitAngularForce{300, 500};
};

}  // namespace game
