#pragma once
#include "game/flow/enums.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/physics/collider.h"

namespace game {

class Character;

// A stage hazard that its switch, or the start of play, turns on and off. While on, a trap
// with both an active time and a cooldown cycles for ever: active for `activeTime`, inactive
// for `cooldown`. Its contact collider stays enabled through the whole cycle, so what a touch
// does never depends on the phase.
//
// Overridable, in this order: Turn, Activate, Deactivate, HitTarget.
class Trap : public platform::Behaviour {
public:
    TrapType Type = TrapType::Saw;
    int SwitchIndex = 0;     // the switch of the same index controls this trap
    bool autoStart = false;  // for a trap that no switch controls
    float activeTime = 0;    // seconds
    float cooldown = 0;      // seconds

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("col", col);
        v("autoStart", autoStart);
        v("activeTime", activeTime);
        v("cooldown", cooldown);
        v("Type", Type);
        v("SwitchIndex", SwitchIndex);
        v("sfxHit", sfxHit);
    }

    virtual void Turn(bool on);
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void HitTarget(Character* /*target*/) {}
    // The trap's sound as it strikes or catches someone; none when it has no clip.
    void PlayHitSound() const;

    // Starts the active phase and, when both times are positive, a fresh cycle from it.
    void SetActive();
    void StartAuto() { Turn(autoStart); }

    bool IsTurnedOn() const { return isTurnedOn; }
    bool IsActive() const { return isActive; }

protected:
    bool isActive = false;

private:
    platform::Co CoCooldown();

    platform::Ref<platform::Collider> col;
    platform::Ref<platform::AudioClip> sfxHit;
    bool isTurnedOn = false;
    platform::Coroutine activeRoutine;
};

// The trap a contact collider belongs to (its own object or a parent); none for anything else.
Trap* TrapIn(const platform::Collider& collider);

}  // namespace game
