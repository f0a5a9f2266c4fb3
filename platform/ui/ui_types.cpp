/*
 * Ties the UI component classes to the names scene files use for them, then gives the resource
 * system a loader for fonts. It all happens in one call, which has to come before loading a scene
 * or font that relies on these entries.
 */
#include "platform/ui/ui_types.h"

#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace platform {

void RegisterUiTypes() {
    // The strings are keys into saved data: renaming one here leaves scene files that hold the old
    // name without a match.
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasScaler>("CanvasScaler");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<Image>("Image");
    RegisterComponent<RawImage>("RawImage");
    RegisterComponent<Text>("Text");
    RegisterComponent<RectMask2D>("RectMask2D");
    RegisterComponent<ScrollRect>("ScrollRect");
    RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    RegisterComponent<EventSystem>("EventSystem");
    RegisterComponent<DynamicJoystick>("DynamicJoystick");

    // The caller's error string is handed on to Font::Load, which fills in the reason itself.
    Resources::RegisterLoader<Font>(
        {".ttf", ".otf"},
        [](const std::string& file, std::string& error) { return Font::Load(file, error); });
}

}  // namespace platform
