#pragma once

namespace platform {

enum class HapticType { Selection, Light, Medium, Heavy, Success, Failure };

// Vibration. A phone build puts the platform's haptics behind this.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Initialize() = 0;
    virtual void Play(HapticType type) = 0;
};

}  // namespace platform
