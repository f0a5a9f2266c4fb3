#include "game/flow/flow_types.h"

#include "game/flow/dont_destroy_controller.h"
#include "game/flow/splash_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterFlowTypes() {
    platform::RegisterComponent<DontDestroyController>("DontDestroyController");
    platform::RegisterComponent<SplashController>("SplashController");
}

}  // namespace game
