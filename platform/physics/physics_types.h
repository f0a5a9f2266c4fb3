#pragma once

namespace platform {

// Registers the colliders and Rigidbody with the scene files.
void RegisterPhysicsTypes();

}  // namespace platform
