#pragma once
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace platform {

// Float-to-integer conversions that are defined for every input. A plain cast of a NaN, an
// infinity or a value past the target's range is undefined behaviour, and numbers read from
// files can be any of those.

// The value truncated toward zero when it is finite and the target holds it; else nothing.
template <std::integral I>
std::optional<I> CheckedCast(double v) {
    // The bounds are exact powers of two, so the comparisons are exact too.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hiExclusive = (static_cast<double>(std::numeric_limits<I>::max()) + 1.0);
    if (!(v > lo - 1.0 && v < hiExclusive)) return std::nullopt;  // NaN fails both
    return static_cast<I>(v);
}

// The value truncated toward zero, clamped into the target's range; NaN gives `nanValue`.
template <std::integral I>
I SaturatingCast(double v, I nanValue = 0) {
    if (std::isnan(v)) return nanValue;
    if (std::optional<I> exact = CheckedCast<I>(v)) return *exact;
    return v < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// a + b and a * b clamped into the type: coin and level sums that a long game, a damaged record
// or a large command-line level could carry past the top must stop there, not wrap negative.
template <std::integral I>
I SaturatingAdd(I a, I b) {
    I sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

template <std::integral I>
I SaturatingMul(I a, I b) {
    I product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

// A double narrowed to float when it fits; infinities and NaN carry over, a finite value
// beyond the float range gives nothing (it would otherwise silently read as infinity).
inline std::optional<float> CheckedFloat(double v) {
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// v held in [lo, hi], with NaN read as lo: for a number from a file that must stay finite.
inline float ClampFinite(float v, float lo, float hi) {
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

}  // namespace platform
