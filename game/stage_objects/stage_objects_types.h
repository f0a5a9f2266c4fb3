#pragma once

namespace game {

// Traps, switches, manholes, loot and obstacles, for the scene files.
void RegisterStageObjectTypes();

}  // namespace game
