/*
 * Runs a beam trap between two points. Activate and Deactivate show and hide the line and its
 * effects, while FixedUpdate aims both ends and, as long as `isActive` holds, casts a ray and
 * passes the character it meets to HitTarget. Crewmates end through Kill, others through Die once
 * the stage has noted the fail reason.
 */
#include "game/stage_objects/laser_trap.h"

#include "game/characters/crew_mate.h"
#include "game/characters/imposter.h"
#include "game/characters/victims.h"
#include "game/flow/constants.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/game_object.h"

namespace game {

void LaserTrap::Activate() {
    if (laserLine) laserLine->set_enabled(true);
    DrawBeam();
    for (const auto& e : effects)
        if (e) e->Play();
}

void LaserTrap::Deactivate() {
    if (laserLine) laserLine->set_enabled(false);
    isActive = false;
    for (const auto& e : effects)
        if (e) e->Stop();
}

void LaserTrap::DrawBeam() {
    if (laserLine && basePoint && endPoint)
        laserLine->SetPositions({basePoint->position(), endPoint->position()});
}

void LaserTrap::FixedUpdate() {
    if (!basePoint || !endPoint) return;
    const platform::Vector3 from = basePoint->position(), to = endPoint->position();
    if ((to - from).magnitude() > 0) {
        basePoint->LookAt(to);
        endPoint->LookAt(from);
    }
    // Placed after the aiming, so the ends keep facing each other through the inactive phase.
    if (!isActive) return;
    rayhitInfo = {};
    if (platform::Physics::Raycast(from, to - from, rayhitInfo, (to - from).magnitude(), rayMask)) {
        const platform::Collider& hit = *rayhitInfo.collider;
        if (hit.CompareTag(Constants::Tag::Imposter))
            HitTarget(hit.GetComponentInParent<Imposter>());
        else if (hit.CompareTag(Constants::Tag::CrewMate))
            HitTarget(hit.GetComponentInParent<CrewMate>());
    }
    DrawBeam();
}

void LaserTrap::HitTarget(Character* target) {
    // A body lying in the beam can be met again on the next physics step; one already in
    // State::Die gets no second sound or death.
    if (!target || target->CurrentState == State::Die) return;
    PlayHitSound();
    if (auto* crewMate = dynamic_cast<CrewMate*>(target)) {
        Kill(crewMate, "trap");
        return;
    }
    if (StageController3D* stage = StageController3D::Instance())
        stage->NoteFailReason(FailReason::Laser);
    target->Die();
}

}  // namespace game
