#pragma once
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace game {

// Fades a UI group's alpha from where it is, linearly; the tween lives on the group's object.
// A null group gives a refused tween, whose setters do nothing.
platform::Tween FadeGroup(platform::CanvasGroup* group, float alpha, float duration);

}  // namespace game
