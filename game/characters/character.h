#pragma once
#include <string>

#include "game/characters/char_anim_controller.h"
#include "game/characters/character_mesh_data.h"
#include "game/characters/moving_thing.h"
#include "game/flow/enums.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"

namespace game {

// What the imposter and the crewmates share: the model parts (living model, corpse, blood,
// step dust, speech bubble, hand animator), the navigation agent and the death.
//
// The overridable operations it adds after those of MovingThing, in this order: SetUp,
// ResetStates, Die.
class Character : public MovingThing {
public:
    platform::Ref<platform::Transform> HitPoint;  // where light bullets aim
    CharacterType Type = CharacterType::CrewMate;

    // `data`, `currentState`, `animState` and `direction` are for the overrides.
    virtual void SetUp(CharacterMeshData data, State currentState,
                       CharacterAnimationState animState, float direction);
    virtual void ResetStates();
    // The model hides, the corpse falls and bleeds, the agent stops.
    virtual void Die();

    void PlayAnim(CharacterAnimationState animState, float animSpeed);
    void ShowAttackAnim(const std::string& trigger, float animSpeed);

    float currentSpeed() const { return currentSpeed_; }
    bool IsDead() const { return CurrentState == State::Die; }

    template <class V>
    void Fields(V& v) {
        MovingThing::Fields(v);
        v("HitPoint", HitPoint);
        v("body", body);
        v("eStepDust", eStepDust);
        v("charAnim", charAnim);
        v("agent", agent);
        v("anim", anim);
        v("corpse", corpse);
        v("eBlood", eBlood);
        v("canvas", canvas);
        v("dialogue", dialogue);
        v("dialogueIcon", dialogueIcon);
        v("dialogueAnim", dialogueAnim);
        v("handAnim", handAnim);
        v("Type", Type);
        v("sfxDeath", sfxDeath);
    }

protected:
    platform::Ref<platform::Transform> body;  // the model's root
    platform::Ref<platform::ParticleSystem> eStepDust;
    platform::Ref<CharAnimController> charAnim;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<CharAnimController> anim;  // hidden at death
    platform::Ref<platform::GameObject> corpse;
    platform::Ref<platform::ParticleSystem> eBlood;
    platform::Ref<platform::GameObject> canvas;  // speech bubble and task bar
    platform::Ref<platform::GameObject> dialogue;
    platform::Ref<platform::Image> dialogueIcon;
    platform::Ref<platform::Animator> dialogueAnim;
    platform::Ref<platform::Animator> handAnim;
    platform::Ref<platform::AudioClip> sfxDeath;
    float currentSpeed_ = 0;  // of the last smoothed-path run

    // The step dust's main module; none without step dust.
    platform::ParticleSystem::MainModule* eStepDustMain() const;
    void SetStepDustActive(bool active);
};

}  // namespace game
