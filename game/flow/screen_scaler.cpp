/*
 * Sets a camera's field of view once, on waking, from the screen's aspect ratio.
 */
#include "game/flow/screen_scaler.h"

#include "game/flow/screen_controller.h"

namespace game {

float ScalerFieldOfView(float aspect) {
    return aspect >= 0.5625f ? 35.0f : 45.0f;
}

void ScreenScaler::Awake() {
    if (cam) cam->fieldOfView = ScalerFieldOfView(ScreenAspect());
}

}  // namespace game
