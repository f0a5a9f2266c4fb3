#pragma once

namespace platform {

// Registers the navigation components (agent and surface) with the scene files.
void RegisterNavTypes();

}  // namespace platform
