/*
 * Aims the object at the rig's Tail on each update; without a rig or Tail its rotation stays.
 */
#include "game/scenery/facing_view_transform.h"

#include "game/scenery/camera_controller.h"
#include "platform/core/transform.h"

namespace game {

void FacingViewTransform::Update() {
    CameraController* rig = CameraController::Instance();
    if (rig && rig->Tail) transform()->LookAt(*rig->Tail);
}

}  // namespace game
