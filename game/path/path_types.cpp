#include "game/path/path_types.h"

#include "game/path/path_maker_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterPathTypes() {
    platform::RegisterComponent<PathMakerController>("PathMakerController");
}

}  // namespace game
