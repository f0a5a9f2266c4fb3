#include "game/flow/splash_controller.h"

#include "game/flow/global_controller.h"
#include "platform/scene/scene_manager.h"

namespace game {

void SplashController::Start() {
    GlobalController::StartSceneName = "Splash";
    // At the frame's end, so nothing of the splash scene is torn down while it still runs.
    platform::SceneManager::LoadSceneAsync(sceneToLoad);
}

}  // namespace game
