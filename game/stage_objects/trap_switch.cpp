/*
 * Carries a switch's state to its button and its traps. A step by the imposter reaches
 * ForceSwitch, which flips `IsOn` and then calls Switch to apply it.
 */
#include "game/stage_objects/trap_switch.h"

#include "game/flow/constants.h"
#include "game/flow/flow_services.h"
#include "platform/core/event_log.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"

namespace game {

void TrapSwitch::Switch() {
    if (switchActive) switchActive->SetActive(IsOn);
    if (buttonMeshRenderer) {
        buttonMeshRenderer->material()->set_color(IsOn ? colorOn : colorOff);
        platform::Tweens::Cancel(buttonMeshRenderer->gameObject());
    }
    // A copy: a trap's turn may not change the list, but it is not this loop's to trust.
    const std::vector<platform::Ref<Trap>> traps = listTraps;
    for (const auto& trap : traps)
        if (trap) trap->Turn(IsOn);
}

// The flip comes first because Switch only reads `IsOn`. Set-up calls Switch alone, so it applies
// the stored state without a flip, an event or a sound.
void TrapSwitch::ForceSwitch() {
    IsOn = !IsOn;
    if (anim) anim->set_enabled(IsOn);
    platform::EventLog::Emit("switch", {{"name", gameObject()->name}, {"pressed", IsOn}});
    Switch();
    if (eTurn) eTurn->Play();
    if (sfxTurn) sound::PlaySingle(sfxTurn.get(), 1, false, 1);
}

void TrapSwitch::OnTriggerEnter(platform::Collider& other) {
    // Reacts to entering only: standing on the switch or leaving it changes nothing.
    if (other.CompareTag(Constants::Tag::Imposter)) ForceSwitch();
}

}  // namespace game
