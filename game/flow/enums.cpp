/*
 * Turns enum values into animation names and coin amounts, keeping no state.
 */
#include "game/flow/enums.h"

#include <cctype>
#include <cstdio>

namespace game {

std::string AnimationStateName(CharacterAnimationState state, int variant) {
    std::string name(platform::EnumToString(state));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    char number[16];
    // Two digits is a minimum width: 7 gives "07", 123 gives "123".
    std::snprintf(number, sizeof number, "%02d", variant);
    return name + number;
}

int CoinPackAmount(CoinPackID id) {
    switch (id) {
        case CoinPackID::smallpouch:
            return 400;
        case CoinPackID::mediumpouch:
            return 900;
        case CoinPackID::bigpouch:
            return 1400;
        case CoinPackID::hugepouch:
            return 2000;
    }
    return 0;
}

}  // namespace game
