#pragma once

namespace game {

// Registers the route components with the scene files.
void RegisterPathTypes();

}  // namespace game
