#pragma once
#include "platform/core/enum_names.h"

namespace platform {

// The curves a tween can follow from its start (0) to its end (1).
enum class Ease {
    Linear,
    OutQuad,
    InQuad,
    InOutQuad,
    OutCubic,
    InCubic,
    InOutCubic,
    OutSine,
    InSine,
    InOutSine,
    OutExpo,
    InExpo,
    OutBack,
    InBack,
    InOutBack,
    OutBounce,
    InBounce,
    OutElastic,
};

template <>
struct EnumNames<Ease> {
    static constexpr EnumEntry items[] = {
        {"Linear", 0},    {"OutQuad", 1},     {"InQuad", 2},     {"InOutQuad", 3},
        {"OutCubic", 4},  {"InCubic", 5},     {"InOutCubic", 6}, {"OutSine", 7},
        {"InSine", 8},    {"InOutSine", 9},   {"OutExpo", 10},   {"InExpo", 11},
        {"OutBack", 12},  {"InBack", 13},     {"InOutBack", 14}, {"OutBounce", 15},
        {"InBounce", 16}, {"OutElastic", 17},
    };
};

class Easing {
public:
    // The eased progress for t in [0, 1] (clamped). Back and elastic curves leave [0, 1]
    // between the ends; every curve gives exactly 0 at 0 and 1 at 1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace platform
