/*
 * Ties the name "TouchController" to its class; scene files must spell it identically.
 */
#include "game/input/input_types.h"

#include "game/input/touch_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterInputTypes() {
    platform::RegisterComponent<TouchController>("TouchController");
}

}  // namespace game
