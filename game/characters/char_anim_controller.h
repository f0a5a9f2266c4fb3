#pragma once
#include <string>
#include <vector>

#include "game/flow/enums.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace game {

// How many numbered variants the animator holds for one animation state.
struct CharAnim {
    std::string Name;  // an editor label
    int NumAnims = 1;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("NumAnims", NumAnims);
    }
};

// Plays a character's animation states by name, picking one of each state's variants at random
// ("idle02"), and sets the triggers of its animator. Without an animator it does nothing.
class CharAnimController : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> anim;
    // One entry per CharacterAnimationState value, indexed by the value.
    std::vector<CharAnim> characterAnims;
    std::string CurrentAnim;

    CharAnimController();

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("anim", anim);
        v("characterAnims", characterAnims);
    }

    void PlayAnim(CharacterAnimationState state, float speed);
    void TriggerAnim(const std::string& trigger, float speed);
};

}  // namespace game
