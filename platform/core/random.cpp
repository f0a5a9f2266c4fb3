#include "platform/core/random.h"

namespace platform {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(0x5151u);
    return engine;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
    // Drawn on [0, 1] so both ends can come up; works with min above max too.
    float t = static_cast<float>(Engine()() / static_cast<double>(std::mt19937::max()));
    return min + (max - min) * t;
}

}  // namespace platform
