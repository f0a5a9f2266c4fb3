/*
 * Takes the shared model parts through set-up, animation and death. SetUp puts the hit box on the
 * Ground layer and Die moves it to Default, so the layer tells the living from the dead. Each part
 * is checked before use, so a template may leave some out.
 */
#include "game/characters/character.h"

#include "game/flow/flow_services.h"
#include "platform/core/layers.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"

namespace game {

namespace {

constexpr float kCorpseFallDuration = 0.3f;

void SetLayer(platform::Collider* collider, const char* layerName) {
    if (collider) collider->gameObject()->layer = platform::Layers::NameToLayer(layerName);
}

void SetActive(platform::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void Character::SetUp(CharacterMeshData, State, CharacterAnimationState, float) {
    if (body) body->set_localEulerAngles({0, 0, 0});
    SetLayer(hitBox.get(), "Ground");
}

void Character::ResetStates() {}

// Has no check against a second call, which would replay the blood, the sound and the fall;
// CrewMate::Die makes that check before it calls this. The state changes first, so IsDead()
// already holds during the remaining steps.
void Character::Die() {
    CurrentState = State::Die;
    if (agent) agent->set_enabled(false);
    if (anim) anim->gameObject()->SetActive(false);
    SetActive(corpse.get(), true);
    SetActive(canvas.get(), false);
    if (eBlood) eBlood->Play();
    if (sfxDeath) sound::PlaySingle(sfxDeath.get(), 1, false, 1);
    SetLayer(hitBox.get(), "Default");
    if (corpse) {
        // The upper bound of a whole-number range is left out, so the turn is 0 to 359 degrees.
        const float turn = static_cast<float>(platform::Random::Range(0, 360));
        platform::Tween::RotateLocal(corpse.get(), {0, turn, 0}, kCorpseFallDuration)
            .SetEase(platform::Ease::OutBounce);
    }
}

void Character::PlayAnim(CharacterAnimationState animState, float animSpeed) {
    if (charAnim) charAnim->PlayAnim(animState, animSpeed);
}

void Character::ShowAttackAnim(const std::string& trigger, float animSpeed) {
    if (!handAnim) return;
    handAnim->SetTrigger(trigger);
    handAnim->speed = animSpeed;
}

// Points into the particle system, so it must not be kept longer than that lives.
platform::ParticleSystem::MainModule* Character::eStepDustMain() const {
    return eStepDust ? &eStepDust->main : nullptr;
}

void Character::SetStepDustActive(bool active) {
    if (eStepDust) eStepDust->gameObject()->SetActive(active);
}

}  // namespace game
