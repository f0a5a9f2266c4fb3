/*
 * Hands the camera rig its target, snapping only when it had none before, and restarts the shake
 * animation.
 */
#include "game/scenery/camera_controller.h"

namespace game {

void CameraController::SetTarget(platform::Transform* t) {
    if (!virtualCam) return;
    if (!virtualCam->Follow) virtualCam->SnapNextFrame();
    virtualCam->Follow = t;
    virtualCam->LookAt = t;
}

void CameraController::Shake() {
    if (anim) anim->Play("Shake", 0, 0);
}

}  // namespace game
