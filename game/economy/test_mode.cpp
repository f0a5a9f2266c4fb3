/*
 * Looks the flag up on each call; without a global controller, test mode counts as off.
 */
#include "game/economy/test_mode.h"

#include "game/flow/global_controller.h"

namespace game {

bool ForTestingOn() {
    const GlobalController* global = GlobalController::Instance();
    return global && global->ForTesting;
}

}  // namespace game
