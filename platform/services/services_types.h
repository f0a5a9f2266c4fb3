#pragma once

namespace platform {

// Registers the house advertisement's screen with the scene files.
void RegisterServicesTypes();

}  // namespace platform
