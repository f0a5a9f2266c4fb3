#pragma once
#include <vector>

#include "game/stage_objects/trap.h"
#include "platform/core/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

// A beam between two end points. Every physics step of its active phase it casts a ray from
// the base toward the end, and kills the character that ray meets first; a wall in between
// takes the ray, so whoever stands behind it is safe. The beam is always drawn at full length.
class LaserTrap : public Trap {
public:
    LaserTrap() { Type = TrapType::Laser; }

    template <class V>
    void Fields(V& v) {
        Trap::Fields(v);
        v("rayMask", rayMask);
        v("basePoint", basePoint);
        v("endPoint", endPoint);
        v("effects", effects);
        v("laserLine", laserLine);
    }

    void Activate() override;
    void Deactivate() override;
    void HitTarget(Character* target) override;

    void FixedUpdate() override;

private:
    void DrawBeam();

    platform::LayerMask rayMask;
    platform::Ref<platform::Transform> basePoint;
    platform::Ref<platform::Transform> endPoint;
    std::vector<platform::Ref<platform::ParticleSystem>> effects;
    platform::Ref<platform::LineRenderer> laserLine;
    platform::RaycastHit rayhitInfo;
};

}  // namespace game
