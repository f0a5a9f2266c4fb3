/*
 * Registers twelve scenery components, from the camera controller to the gradient background, with
 * the platform's component registry, each under a text name.
 */
#include "game/scenery/scenery_types.h"

#include "game/scenery/backdrop_band.h"
#include "game/scenery/camera_controller.h"
#include "game/scenery/facing_view_transform.h"
#include "game/scenery/follow_camera.h"
#include "game/scenery/gradient_background.h"
#include "game/scenery/looking_at_camera.h"
#include "game/scenery/occluder_fade.h"
#include "game/scenery/off_screen_indicator.h"
#include "game/scenery/plane_background.h"
#include "game/scenery/scrolling_bg.h"
#include "game/scenery/scrolling_mesh.h"
#include "game/scenery/transform_follow.h"
#include "platform/scene/component_registry.h"

namespace game {

// Each name is a string literal written apart from its type argument, so renaming a class leaves
// the registered name as it was. Scene files refer to components by these names, so changing a
// string also means changing the scenes that use it. A new scenery component needs its header
// included above and its own line here.
void RegisterSceneryTypes() {
    platform::RegisterComponent<CameraController>("CameraController");
    platform::RegisterComponent<FollowCamera>("FollowCamera");
    platform::RegisterComponent<OccluderFade>("OccluderFade");
    platform::RegisterComponent<TransformFollow>("TransformFollow");
    platform::RegisterComponent<FacingViewTransform>("FacingViewTransform");
    platform::RegisterComponent<LookingAtCamera>("LookingAtCamera");
    platform::RegisterComponent<OffScreenIndicator>("OffScreenIndicator");
    platform::RegisterComponent<ScrollingBg>("ScrollingBg");
    platform::RegisterComponent<ScrollingMesh>("ScrollingMesh");
    platform::RegisterComponent<BackdropBand>("BackdropBand");
    platform::RegisterComponent<PlaneBackground>("PlaneBackground");
    platform::RegisterComponent<GradientBackground>("GradientBackground");
}

}  // namespace game
