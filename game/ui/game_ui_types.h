#pragma once

namespace game {

// The game's screens and controls: the UI controller, buttons, toggles, pop-ups, the progress
// bar, rating stars and the level list, with the methods their events call by name.
void RegisterGameUiTypes();

}  // namespace game
