#include "game/economy/test_mode.h"

namespace game {

// GlobalController does not carry its instance settings yet; off until it does.
bool ForTestingOn() {
    return false;
}

}  // namespace game
