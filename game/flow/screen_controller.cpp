/*
 * Sets the stage camera's size and height and the shared ScreenSize once, on waking, from the
 * screen's aspect ratio.
 */
#include "game/flow/screen_controller.h"

#include "platform/core/transform.h"
#include "platform/render/screen.h"

namespace game {

float ScreenAspect() {
    return static_cast<float>(platform::Screen::width()) /
           static_cast<float>(platform::Screen::height());
}

void ScreenController::Awake() {
    instance = this;
    if (!StageCamera) return;
    float s = StageCamera->orthographicSize;
    float a = ScreenAspect();
    // With s = 5 on a 4:3 screen, size = 1.778 * 5 / 1.333 = 6.67 and the camera rises by 1.67.
    float size = (FixedStageResolution.x / FixedStageResolution.y) * s / a;
    StageCamera->orthographicSize = size;
    StageCameraSizeDefault = StageCamera->fieldOfView;
    platform::Transform* t = StageCamera->transform();
    t->set_position(t->position() + platform::Vector3(0, size - s, 0));
    ScreenSize = {a * s * 2, size * 2};
}

}  // namespace game
