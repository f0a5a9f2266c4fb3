/*
 * Extends a trap's turning on and off to its sight objects.
 */
#include "game/stage_objects/watch_camera.h"

namespace game {

void WatchCamera::Turn(bool on) {
    Trap::Turn(on);
    for (const auto& sight : sights)
        if (sight) sight->SetActive(on);
}

}  // namespace game
