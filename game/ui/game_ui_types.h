#pragma once

namespace game {

// The game's screens, controls and graphics: the UI controller, buttons, toggles, pop-ups, the
// progress bar, rating stars, the level list, link texts and gradients, with the methods their
// events call by name.
void RegisterGameUiTypes();

}  // namespace game
