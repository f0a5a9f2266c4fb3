/*
 * Stateless scalar helpers for clamping, interpolation, angles in degrees and rounding. The angle
 * functions build on Repeat() and DeltaAngle(), and the integer conversions go through
 * SaturatingCast().
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/math/checked_cast.h"

namespace platform {

// Scalar helpers with the engine's meanings (degrees, clamped lerps, shorter-arc angles).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) {
        // Equal ends give 0 instead of a division by zero. Reversed ends work: from 10 to 0, the
        // value 2.5 gives 0.75.
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        // floor, unlike truncation, also wraps negatives upward: -30 with length 360 gives 330.
        // The clamp catches rounding that strays past either end.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Shortest signed difference from a to b in degrees, in (-180, 180].
    static float DeltaAngle(float a, float b) {
        // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it is 340, which
        // becomes -20.
        float d = Repeat(b - a, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returning target itself prevents overshoot and lands on it exactly. A negative maxDelta
        // moves away from the target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Heads for current + d, not target, to take the shorter arc: from 350 toward 10 by 5
        // gives 355.
        return MoveTowards(current, current + d, maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the values, about 0.001 near 1000. The tiny floor lets two
        // zeros pass the strict comparison.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f);
    }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Past int's range these clamp to it, and NaN gives 0 (a plain cast is undefined there).
    static int RoundToInt(float v) { return SaturatingCast<int>(std::round(v)); }
    static int FloorToInt(float v) { return SaturatingCast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return SaturatingCast<int>(std::ceil(v)); }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
};

}  // namespace platform
