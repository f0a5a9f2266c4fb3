#include "game/util/held_in_range.h"

#include <algorithm>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"

namespace game {

int HeldInRange(const platform::GameObject& owner, const char* field, int value, int low,
                int high) {
    const int held = std::clamp(value, low, high);
    if (held != value)
        platform::Debug::LogError(owner.name + ": " + field + " " + std::to_string(value) +
                                  " is outside " + std::to_string(low) + " to " +
                                  std::to_string(high) + "; " + std::to_string(held) + " is used");
    return held;
}

}  // namespace game
