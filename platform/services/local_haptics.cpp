/*
 * Turns each haptic type into a strength and a length and plays it as an SDL rumble on the first
 * device. Initialize has to run before Play can have an effect; without a usable device Play logs
 * one line and returns.
 */
#include "platform/services/local_haptics.h"

#include <SDL.h>

#include "platform/core/application.h"
#include "platform/core/debug.h"

namespace platform {

namespace {
// Strength 0 to 1 and length in ms of each effect.
struct Rumble {
    float strength;
    Uint32 ms;
};
Rumble RumbleOf(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return {0.2f, 15};
        case HapticType::Light:
            return {0.3f, 25};
        case HapticType::Medium:
            return {0.5f, 40};
        case HapticType::Heavy:
            return {0.8f, 60};
        case HapticType::Success:
            return {0.5f, 80};
        case HapticType::Failure:
            return {0.9f, 120};
    }
    // A value outside the enum gets the same effect as Medium.
    return {0.5f, 40};
}
}  // namespace

LocalHaptics::~LocalHaptics() {
    // The device is closed before the subsystem it belongs to is shut down.
    if (device_) SDL_HapticClose(device_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void LocalHaptics::Initialize() {
    if (initialized_ || Application::isHeadless) return;
    initialized_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    // initialized_ stays true without a device, so the destructor still balances
    // SDL_InitSubSystem, and a later Initialize does not search again.
    if (!initialized_ || SDL_NumHaptics() < 1) return;
    device_ = SDL_HapticOpen(0);
    // SDL plays rumbles only on a device prepared by this call, so one that fails it is closed and
    // treated as absent.
    if (device_ && SDL_HapticRumbleInit(device_) != 0) {
        SDL_HapticClose(device_);
        device_ = nullptr;
    }
}

void LocalHaptics::Play(HapticType type) {
    if (!device_) {
        if (!saidNone_) Debug::Log("No vibration device: haptic effects do nothing");
        saidNone_ = true;
        return;
    }
    Rumble r = RumbleOf(type);
    SDL_HapticRumblePlay(device_, r.strength, r.ms);
}

}  // namespace platform
