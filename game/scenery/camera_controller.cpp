/*
 * Passes the current target, the player's character and the stage's ground and occluders on to the
 * follow rig and the occluder fade, skipping whichever of them is not set.
 */
#include "game/scenery/camera_controller.h"

namespace game {

void CameraController::SetTarget(platform::Transform* t) {
    if (!virtualCam) return;
    // Must be tested before `Follow` is overwritten: only a rig that followed nothing jumps to its
    // target.
    if (!virtualCam->Follow) virtualCam->SnapNextFrame();
    virtualCam->Follow = t;
    virtualCam->LookAt = t;
    virtualCam->AlsoShow = player.get() != t ? player.get() : nullptr;
}

void CameraController::SetPlayer(platform::Transform* t) {
    player = t;
    if (virtualCam) virtualCam->AlsoShow = virtualCam->Follow.get() != t ? t : nullptr;
    if (occluderFade) {
        occluderFade->subject = t;
        // An eye already assigned is left as it is.
        if (!occluderFade->eye && CamMain) occluderFade->eye = CamMain->transform();
    }
}

void CameraController::ReturnToPlayer() {
    if (player) SetTarget(player.get());
}

void CameraController::SetStage(std::optional<platform::Rect> ground,
                                const std::vector<platform::Renderer*>& occluders) {
    if (virtualCam) virtualCam->SetStageArea(ground);
    if (occluderFade) occluderFade->SetOccluders(occluders);
}

void CameraController::Shake() {
    if (anim) anim->Play("Shake", 0, 0);
}

}  // namespace game
