#include "game/scenery/facing_view_transform.h"

#include "game/scenery/camera_controller.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace game {

void FacingViewTransform::Update() {
    CameraController* rig = CameraController::Instance();
    if (rig && rig->Tail) transform()->LookAt(*rig->Tail);
}

void LookingAtCamera::Update() {
    if (platform::Camera* cam = platform::Camera::main()) transform()->LookAt(*cam->transform());
}

}  // namespace game
