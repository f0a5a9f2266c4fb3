#pragma once

namespace game {

// Registers the game's own UI graphics (InteractiveText, GradientGraphic) with the scene files.
void RegisterUiGraphicTypes();

}  // namespace game
