#pragma once

namespace game {

// Registers the advertising, analytics and sound controllers with the scene files.
void RegisterGameServicesTypes();

}  // namespace game
