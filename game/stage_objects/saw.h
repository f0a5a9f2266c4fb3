#pragma once
#include <vector>

#include "game/stage_objects/trap.h"
#include "platform/anim/animator.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

// A spinning blade that shuttles along its run between two end points, stopping `edgeSize`
// short of each. It kills through its collider: the characters decide on contact. Deactivated,
// the blade stops where it is; activated again, it sets off from there toward pointB's side.
class Saw : public Trap {
public:
    Saw() { Type = TrapType::Saw; }

    template <class V>
    void Fields(V& v) {
        Trap::Fields(v);
        v("bladeAnim", bladeAnim);
        v("effects", effects);
        v("movingBlade", movingBlade);
        v("pointA", pointA);
        v("pointB", pointB);
        v("range", range);
        v("moveSpeed", moveSpeed);
        v("edgeSize", edgeSize);
    }

    void Activate() override;
    void Deactivate() override;
    // A run has ended: the blade turns and runs back.
    void MoveToNextPoint();

    int Direction() const { return direction; }
    float MoveSpeed() const { return moveSpeed; }
    platform::Transform* Blade() const { return movingBlade.get(); }

    void Start() override;

private:
    void Run();

    platform::Ref<platform::Animator> bladeAnim;
    std::vector<platform::Ref<platform::ParticleSystem>> effects;
    platform::Ref<platform::Transform> movingBlade;
    platform::Ref<platform::Transform> pointA;
    platform::Ref<platform::Transform> pointB;
    platform::Ref<platform::LineRenderer> range;
    float moveSpeed = 3;
    int direction = 1;
    float edgeSize = 1.5f;
};

}  // namespace game
