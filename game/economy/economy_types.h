#pragma once

namespace game {

// Makes the saved-data store and the item catalogue known to the scene files.
void RegisterEconomyTypes();

}  // namespace game
