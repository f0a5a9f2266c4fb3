/*
 * Ties two graphic classes to the string names scene files use, so renaming a string breaks scenes
 * that hold it.
 */
#include "game/ui/ui_graphic_types.h"

#include "game/ui/gradient_graphic.h"
#include "game/ui/interactive_text.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/font.h"

namespace game {

void RegisterUiGraphicTypes() {
    platform::RegisterComponent<InteractiveText>("InteractiveText");
    platform::RegisterComponent<GradientGraphic>("GradientGraphic");
}

}  // namespace game
