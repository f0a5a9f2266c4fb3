#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// The last stage of the mix. Every channel goes into the mixer at `kBusGain`, so that the
// mixer's sum, which clamps at full scale, has room for an alarm, the music and several effects
// at once; `Limit` then brings the sum back to level, bending what would pass `kKnee` of full
// scale smoothly toward it instead of cutting it flat.
struct MasterBus {
    static constexpr float kBusGain = 0.5f;
    static constexpr float kKnee = 0.6f;

    // The mixed 16-bit samples, in place.
    static void Limit(int16_t* samples, size_t count);
    // One sample at level, from a bus value in full-scale units (1 is full scale on the bus).
    static float Shape(float bus);
};

}  // namespace platform
