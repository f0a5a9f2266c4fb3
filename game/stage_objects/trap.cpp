/*
 * Switches a trap on and off and runs its timed cycle. Turn sets the lasting state, while
 * SetActive and CoCooldown call the virtual Activate and Deactivate for each phase.
 */
#include "game/stage_objects/trap.h"

#include "game/flow/flow_services.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"

namespace game {

Trap* TrapIn(const platform::Collider& collider) {
    return collider.GetComponentInParent<Trap>();
}

void Trap::PlayHitSound() const {
    if (sfxHit) sound::PlaySingle(sfxHit.get(), 1, false, 1);
}

void Trap::Turn(bool on) {
    isTurnedOn = on;
    if (col) col->set_enabled(on);
    platform::EventLog::Emit("trap", {{"name", gameObject()->name}, {"on", on}});
    if (on) {
        SetActive();
        return;
    }
    // The cycle is stopped before Deactivate, or its next step would activate the trap again.
    if (activeRoutine) StopCoroutine(activeRoutine);
    activeRoutine = {};
    Deactivate();
}

void Trap::SetActive() {
    // One cycle at a time: a second one would bring a trap back on after it was turned off.
    if (activeRoutine) StopCoroutine(activeRoutine);
    activeRoutine = {};
    isActive = true;
    Activate();
    // If either time is zero there is no cycle, and the trap stays active until it is turned off.
    if (cooldown > 0 && activeTime > 0) activeRoutine = StartCoroutine(CoCooldown());
}

platform::Co Trap::CoCooldown() {
    // Waits first because SetActive has already activated the trap. With 2 s active and 3 s
    // cooldown it goes off at 2 s, on at 5 s and off at 7 s.
    for (;;) {
        co_await platform::Wait(activeTime);
        Deactivate();
        isActive = false;
        co_await platform::Wait(cooldown);
        isActive = true;
        Activate();
    }
}

}  // namespace game
