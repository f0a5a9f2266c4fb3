#pragma once

namespace game {

// Registers the character components with the scene files.
void RegisterCharacterTypes();

}  // namespace game
