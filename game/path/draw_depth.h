#pragma once
#include "platform/math/vector3.h"

namespace game {

// Drawn and stored routes lie just above the floor (height grows toward -Z), so their lines
// never fight with it. Everything that puts a route on the draw depth uses this one offset.
inline constexpr platform::Vector3 DrawPointOffset{0, 0, -0.1f};

}  // namespace game
