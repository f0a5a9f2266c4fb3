#pragma once
#include "platform/services/haptics.h"

struct _SDL_Haptic;

namespace platform {

// Vibration through SDL's rumble on the first haptic device, when the machine has one (a game
// pad on the desktop); without one every effect is nothing, said once in the log.
class LocalHaptics : public Haptics {
public:
    ~LocalHaptics() override;
    void Initialize() override;
    void Play(HapticType type) override;

private:
    _SDL_Haptic* device_ = nullptr;
    bool initialized_ = false;
    bool saidNone_ = false;
};

}  // namespace platform
