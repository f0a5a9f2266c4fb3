#pragma once

namespace platform {
class GameObject;
}

namespace game {

// A whole-number setting from a template, held in [low, high]. A value outside is logged with
// the object's and the field's names and the nearest end is used instead, so that one damaged
// number cannot take coins from the player or drop a million of them on the floor.
int HeldInRange(const platform::GameObject& owner, const char* field, int value, int low, int high);

}  // namespace game
