#include "platform/core/random.h"

namespace platform {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(0x5151u);
    return engine;
}

// Not std::uniform_int_distribution: how it draws is the C++ library's own, and the phone's
// library draws otherwise than the desktop's, which would make one seed two games. This is the
// desktop library's way (a multiply by the range, a redraw below the threshold that keeps every
// value equally likely), so seeds keep the runs they gave.
uint32_t Random::Below(uint32_t range) {
    uint64_t product = uint64_t{static_cast<uint32_t>(Engine()())} * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t{static_cast<uint32_t>(Engine()())} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    // Drawn on [0, 1] so both ends can come up; works with min above max too.
    float t = static_cast<float>(Engine()() / static_cast<double>(std::mt19937::max()));
    return min + (max - min) * t;
}

}  // namespace platform
