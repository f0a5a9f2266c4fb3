/*
 * Registers nine flow components under the names scene files use, then five StageController3D
 * methods that can be found by name. It has to run before a scene that mentions any of them is
 * loaded. A new flow component needs its header included here and a line of its own.
 */
#include "game/flow/flow_types.h"

#include "game/flow/dont_destroy_controller.h"
#include "game/flow/global_controller.h"
#include "game/flow/leaderboard_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/screen_controller.h"
#include "game/flow/screen_scaler.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/splash_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterFlowTypes() {
    // The string is separate from the C++ class name: a class can be renamed freely while its
    // string stays, but changing the string means changing the scene files that hold it.
    platform::RegisterComponent<DontDestroyController>("DontDestroyController");
    platform::RegisterComponent<SplashController>("SplashController");
    platform::RegisterComponent<GlobalController>("GlobalController");
    platform::RegisterComponent<LevelController>("LevelController");
    platform::RegisterComponent<SingleStageController>("SingleStageController");
    platform::RegisterComponent<StageController3D>("StageController3D");
    platform::RegisterComponent<ScreenController>("ScreenController");
    platform::RegisterComponent<ScreenScaler>("ScreenScaler");
    platform::RegisterComponent<LeaderboardController>("LeaderboardController");
    // Methods are bound to their class as well as their name, and here too the text must match
    // what the data says.
    platform::RegisterMethod<StageController3D>("NextLevel", &StageController3D::NextLevel);
    platform::RegisterMethod<StageController3D>("Restart", &StageController3D::Restart);
    platform::RegisterMethod<StageController3D>("OnWatchVideoRewardX4",
                                                &StageController3D::OnWatchVideoRewardX4);
    platform::RegisterMethod<StageController3D>("OnWatchVideoClaimItem",
                                                &StageController3D::OnWatchVideoClaimItem);
    platform::RegisterMethod<StageController3D>("OnLevelSkip", &StageController3D::OnLevelSkip);
}

}  // namespace game
