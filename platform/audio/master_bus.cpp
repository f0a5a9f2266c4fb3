#include "platform/audio/master_bus.h"

#include <cmath>

namespace platform {

float MasterBus::Shape(float bus) {
    const float level = std::fabs(bus / kBusGain);
    if (level <= kKnee) return bus / kBusGain;
    // tanh leaves the knee with slope 1 and never quite reaches full scale.
    const float bent = kKnee + (1 - kKnee) * std::tanh((level - kKnee) / (1 - kKnee));
    return std::copysign(bent, bus);
}

void MasterBus::Limit(int16_t* samples, size_t count) {
    constexpr float kScale = 32768.0f;
    for (size_t i = 0; i < count; ++i) {
        const float out = Shape(static_cast<float>(samples[i]) / kScale) * kScale;
        samples[i] = static_cast<int16_t>(std::lround(out));  // |Shape| < 1: no overflow
    }
}

}  // namespace platform
