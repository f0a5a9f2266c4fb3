/*
 * Maps progress from 0 to 1 onto an easing curve. Evaluate clamps its input and picks the formula;
 * the Back and Elastic curves may leave the 0 to 1 range on the way.
 */
#include "platform/tween/easing.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // Four parabolas that meet at height 1. As n equals d squared, the first reaches 1 at t = 1/d;
    // the second dips to 0.75 at 1.5/d and is back at 1 at 2/d.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Cube(float t) {
    return t * t * t;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // The exponential and elastic curves only approach their ends; pin them.
    if (t == 0) return 0;
    if (t == 1) return 1;
    const float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - Cube(1 - t);
        case Ease::InCubic:
            return Cube(t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * Cube(t) : 1 - 4 * Cube(1 - t);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(pi * t)) / 2;
        case Ease::OutExpo:
            // At t = 1 this would give 1 - 1/1024, about 0.999, hence the pinned end.
            return 1 - std::exp2(-10 * t);
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutBack: {
            // u runs from -1 to 0, where the sum goes from 0 to 1 and overshoots in between.
            float u = t - 1;
            return 1 + (kBack + 1) * Cube(u) + kBack * u * u;
        }
        case Ease::InBack:
            return (kBack + 1) * Cube(t) - kBack * t * t;
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            // Shifts the second half to run from -1 to 0; both halves give 0.5 at t = 0.5.
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InBounce:
            // The same bounce turned around in time and height.
            return 1 - OutBounce(1 - t);
        case Ease::OutElastic:
            // A sine of period 0.3 around 1, fading as t grows.
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * pi / 3)) + 1;
    }
    return t;
}

}  // namespace platform
