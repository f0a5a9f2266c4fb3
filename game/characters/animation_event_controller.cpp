/*
 * Forwards a clip's integer event to EventCallback, or drops it when none is set.
 */
#include "game/characters/animation_event_controller.h"

namespace game {

void AnimationEventController::OnEventState(int state) {
    if (EventCallback) EventCallback(state);
}

}  // namespace game
