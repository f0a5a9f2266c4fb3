#include "game/scenery/camera_controller.h"

#include "platform/core/debug.h"

namespace game {

void CameraController::SetTarget(platform::Transform* t) {
    if (!virtualCam) return;
    if (!virtualCam->Follow) virtualCam->SnapNextFrame();
    virtualCam->Follow = t;
    virtualCam->LookAt = t;
}

// The view shakes through an animator state; the animator is not part of the engine yet, so
// this is where its one call goes.
void CameraController::Shake() {
    platform::Debug::Log("CameraController: no animator to shake");
}

}  // namespace game
