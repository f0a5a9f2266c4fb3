/*
 * Clamps a number to a range and logs an error when that changed it.
 */
#include "game/util/held_in_range.h"

#include <sstream>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"

namespace game {

template <class T>
T HeldInRange(const platform::GameObject& owner, const char* field, T value, T low, T high) {
    // NaN fails the first test and becomes low; the equality below is then false, so it is logged
    // too.
    const T held = value >= low ? (value <= high ? value : high) : low;
    if (held == value) return held;
    std::ostringstream message;
    message << owner.name << ": " << field << " " << value << " is outside " << low << " to "
            << high << "; " << held << " is used";
    platform::Debug::LogError(message.str());
    return held;
}

// The template body is in this source file, so another T needs its own line here to link.
template int HeldInRange<int>(const platform::GameObject&, const char*, int, int, int);
template float HeldInRange<float>(const platform::GameObject&, const char*, float, float, float);

}  // namespace game
