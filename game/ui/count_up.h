#pragma once
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace game {

// A whole number as a counter shows it: rounded, no decimals.
std::string WholeNumberText(float value);

// Counts `text` linearly from `from` to `to`, writing each step as a whole number. The tween is
// on `owner` (which may be null), not on the text's object, so tweens on the text leave it be.
platform::Tween CountUp(platform::GameObject* owner, platform::Text* text, float from, float to,
                        float duration);

}  // namespace game
