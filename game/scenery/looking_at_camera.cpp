/*
 * Fetches the main camera anew on each update, so a switch of camera is followed.
 */
#include "game/scenery/looking_at_camera.h"

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace game {

void LookingAtCamera::Update() {
    if (platform::Camera* cam = platform::Camera::main()) transform()->LookAt(*cam->transform());
}

}  // namespace game
