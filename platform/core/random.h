#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The game's one random source, seedable so that a run can be repeated.
class Random {
public:
    static void InitState(uint32_t seed) { Engine().seed(seed); }
    // Integers: min included, max excluded (min when the range is empty).
    static int Range(int min, int max);
    // Floats: both ends included.
    static float Range(float min, float max);
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Engine();
    static uint32_t Below(uint32_t range);  // 0 to range - 1, range at least 1
};

}  // namespace platform
