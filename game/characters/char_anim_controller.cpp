#include "game/characters/char_anim_controller.h"

#include <algorithm>

#include "game/util/utility.h"
#include "platform/core/random.h"

namespace game {

CharAnimController::CharAnimController()
    : characterAnims(static_cast<size_t>(Utility::GetEnumLength<CharacterAnimationState>())) {}

void CharAnimController::PlayAnim(CharacterAnimationState state, float speed) {
    if (!anim) return;
    const auto index = static_cast<size_t>(state);
    // A template listing fewer states than there are, or none of a state's variants, still
    // plays variant 01.
    const int variants = index < characterAnims.size() ? characterAnims[index].NumAnims : 1;
    const int variant = platform::Random::Range(1, std::max(variants, 1) + 1);
    CurrentAnim = AnimationStateName(state, variant);
    anim->Play(CurrentAnim, 0, 0);
    anim->speed = speed;
}

void CharAnimController::TriggerAnim(const std::string& trigger, float speed) {
    if (!anim) return;
    anim->SetTrigger(trigger);
    anim->speed = speed;
}

}  // namespace game
