/*
 * Animates a number in a text field, rounding at each step.
 */
#include "game/ui/count_up.h"

#include <cmath>
#include <string>

namespace game {

using namespace platform;

std::string WholeNumberText(float value) {
    // Halves round away from zero: 2.5 shows as 3.
    return std::to_string(std::lround(value));
}

Tween CountUp(GameObject* owner, Text* text, float from, float to, float duration) {
    // Held as a Ref because the text may be destroyed before the tween ends.
    Ref<Text> target = text;
    return Tween::Value<float>(owner, from, to, duration,
                               [target](float v) {
                                   if (Text* t = target.get()) t->text = WholeNumberText(v);
                               })
        .SetEase(Ease::Linear);
}

}  // namespace game
