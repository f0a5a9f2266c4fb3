/*
 * Binds each route component class to the name that scene files use for it.
 */
#include "game/path/path_types.h"

#include "game/path/curve_line_drawer.h"
#include "game/path/curved_line_point.h"
#include "game/path/curved_line_renderer.h"
#include "game/path/path_maker.h"
#include "game/path/path_maker_controller.h"
#include "game/path/path_renderer.h"
#include "platform/scene/component_registry.h"

namespace game {

// Run this before loading scenes that contain these components. The strings are part of the saved
// format, so renaming a class must not change its string.
void RegisterPathTypes() {
    platform::RegisterComponent<PathMakerController>("PathMakerController");
    platform::RegisterComponent<CurveLineDrawer>("CurveLineDrawer");
    platform::RegisterComponent<CurvedLineRenderer>("CurvedLineRenderer");
    platform::RegisterComponent<CurvedLinePoint>("CurvedLinePoint");
    platform::RegisterComponent<PathMaker>("PathMaker");
    platform::RegisterComponent<PathRenderer>("PathRenderer");
}

}  // namespace game
