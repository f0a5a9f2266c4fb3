#pragma once

namespace game {

// The developer test mode (GlobalController's ForTesting): every item counts as unlocked and
// the balance starts at 10000.
bool ForTestingOn();

}  // namespace game
