#pragma once
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace game {

// The rig that carries the view: keeps its object at an offset from the followed target and
// turns it toward the looked-at one, both eased so that the view glides rather than jumps.
class FollowCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Follow;
    platform::Ref<platform::Transform> LookAt;
    platform::Vector3 offset{0, -17.75f, -35.5f};  // world offset from the followed target
    float damping = 0.25f;                         // seconds to close most of the gap; 0 snaps
    float lookDamping = 0.15f;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Follow", Follow);
        v("LookAt", LookAt);
        v("offset", offset);
        v("damping", damping);
        v("lookDamping", lookDamping);
    }

    // The next frame puts the rig on its targets at once instead of easing there.
    void SnapNextFrame() { snap = true; }
    void LateUpdate() override;

private:
    platform::Vector3 aimPoint;
    bool snap = true;
};

// The share of a gap an exponential ease closes in dt seconds; 1 when smoothing is off.
float EaseShare(float dt, float damping);

}  // namespace game
