#pragma once
#include "platform/core/random.h"

namespace game {

// A number with its allowed range. Only Value clamps; the raw value is left as stored.
template <class T>
struct Ranged {
    T value{};
    T Min{};
    T Max{};

    Ranged() = default;
    Ranged(T min, T max) : Min(min), Max(max) {}
    Ranged(T v, T min, T max) : Min(min), Max(max) { set_Value(v); }

    T Value() const { return value > Max ? Max : (value < Min ? Min : value); }
    void set_Value(T v) { value = v > Max ? Max : (v < Min ? Min : v); }
    bool IsMin() const { return Value() == Min; }
    bool IsMax() const { return Value() == Max; }

    template <class V>
    void Fields(V& v) {
        v("value", value);
        v("Min", Min);
        v("Max", Max);
    }
};

struct rint : Ranged<int> {
    using Ranged<int>::Ranged;
    // Both ends included.
    int RandomValue() const { return platform::Random::Range(Min, Max + 1); }
    // Divided by Max, not by the width of the range; 0 when Max is 0 rather than a division fault.
    float Percent() const {
        return Max == 0 ? 0.0f : static_cast<float>(Value()) / static_cast<float>(Max);
    }
};

struct rfloat : Ranged<float> {
    using Ranged<float>::Ranged;
    float RandomValue() const { return platform::Random::Range(Min, Max); }
};

}  // namespace game
