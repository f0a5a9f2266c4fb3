/*
 * Builds the alpha tween with which pop-ups fade their panels.
 */
#include "game/ui/group_fade.h"

#include "platform/core/game_object.h"

namespace game {

using namespace platform;

Tween FadeGroup(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    Ref<CanvasGroup> target = group;
    return Tween::Value<float>(group->gameObject(), group->alpha, alpha, duration,
                               [target](float a) {
                                   // The group may be destroyed before the tween ends, so it is
                                   // looked up at each step.
                                   if (CanvasGroup* g = target.get()) g->alpha = a;
                               })
        .SetEase(Ease::Linear);
}

}  // namespace game
