#include "game/flow/hit_stop.h"

#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace game {

void HitStop(float seconds, float scale) {
    using platform::Time;
    // Only full-speed time slows: a pause stays a pause, a second blow extends nothing.
    if (Time::timeScale() != 1) return;
    Time::set_timeScale(scale);
    platform::Tween::Value<float>(nullptr, 0, 1, seconds, [](float) {})
        .SetIgnoreTimeScale()
        .SetOnComplete([scale] {
            if (Time::timeScale() == scale) Time::set_timeScale(1);
        });
}

}  // namespace game
