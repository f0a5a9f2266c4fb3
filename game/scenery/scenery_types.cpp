#include "game/scenery/scenery_types.h"

#include "game/scenery/camera_controller.h"
#include "game/scenery/facing_view_transform.h"
#include "game/scenery/follow_camera.h"
#include "game/scenery/transform_follow.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterSceneryTypes() {
    platform::RegisterComponent<CameraController>("CameraController");
    platform::RegisterComponent<FollowCamera>("FollowCamera");
    platform::RegisterComponent<TransformFollow>("TransformFollow");
    platform::RegisterComponent<FacingViewTransform>("FacingViewTransform");
    platform::RegisterComponent<LookingAtCamera>("LookingAtCamera");
}

}  // namespace game
