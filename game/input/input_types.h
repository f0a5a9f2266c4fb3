#pragma once

namespace game {

// Makes the touch surface's controller known to the scene files.
void RegisterInputTypes();

}  // namespace game
