#pragma once

namespace platform {

// Registers the navigation components with the scene files.
void RegisterNavTypes();

}  // namespace platform
