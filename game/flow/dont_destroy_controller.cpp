/*
 * The first copy to wake claims the shared reference; a later one returns before it could replace
 * it.
 */
#include "game/flow/dont_destroy_controller.h"

#include "platform/core/game_object.h"

namespace game {

void DontDestroyController::Awake() {
    platform::DontDestroyOnLoad(gameObject());
    if (instance && instance.get() != this) {
        platform::Destroy(gameObject());
        return;
    }
    instance = this;
}

}  // namespace game
