#pragma once
#include "game/flow/enums.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace game {

// Copies the chosen coordinates of a target's position every frame.
class TransformFollow : public platform::Behaviour {
public:
    FollowAxis followAxis = FollowAxis::All;
    platform::Ref<platform::Transform> target;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("followAxis", followAxis);
        v("target", target);
    }
    void Update() override;
};

// The position that follows q along `axis` from p; p itself for an unknown axis.
platform::Vector3 FollowedPosition(FollowAxis axis, platform::Vector3 p, platform::Vector3 q);

}  // namespace game
