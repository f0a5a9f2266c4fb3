#pragma once

namespace game {

// Makes the camera holder and its small followers known to the scene files.
void RegisterSceneryTypes();

}  // namespace game
