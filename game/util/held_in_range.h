#pragma once

namespace platform {
class GameObject;
}

namespace game {

// A number setting from a template, held in [low, high] (NaN reads as low). A value outside is
// logged with the object's and the field's names and the nearest end is used instead, so that
// one damaged number cannot take coins from the player, drop a million of them on the floor or
// cast a million rays a frame. For int and float.
template <class T>
T HeldInRange(const platform::GameObject& owner, const char* field, T value, T low, T high);

}  // namespace game
