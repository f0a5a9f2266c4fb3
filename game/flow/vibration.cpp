/*
 * Turns a moment of play into one logged event and one haptic pulse, after checking the player's
 * setting. The check comes first, so with vibration off neither the log nor the device sees
 * anything.
 */
#include "game/flow/vibration.h"

#include "game/flow/global_controller.h"
#include "platform/core/event_log.h"
#include "platform/services/services.h"

namespace game {

namespace {

struct Effect {
    const char* kind;  // the event's name for it
    platform::HapticType type;
};

Effect EffectOf(Vibration what) {
    switch (what) {
        case Vibration::Kill:
            return {"kill", platform::HapticType::Medium};
        case Vibration::Caught:
            return {"caught", platform::HapticType::Failure};
        case Vibration::Reward:
            return {"reward", platform::HapticType::Success};
    }
    // Reached only by a value outside the named ones; without it the function would end without
    // returning.
    return {"kill", platform::HapticType::Medium};
}

}  // namespace

void Vibrate(Vibration what) {
    if (!GlobalController::IsHapticOn) return;
    Effect effect = EffectOf(what);
    platform::EventLog::Emit("haptic", {{"kind", effect.kind}});
    platform::Services::haptics().Play(effect.type);
}

}  // namespace game
