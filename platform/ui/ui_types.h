#pragma once

namespace platform {

// Registers the UI components (RectTransform, Canvas, CanvasScaler, CanvasGroup, Image,
// RawImage, Text, RectMask2D, ScrollRect, GridLayoutGroup, EventSystem, DynamicJoystick) with
// the scene files, and the font loader (.ttf, .otf). Safe to call more than once.
void RegisterUiTypes();

}  // namespace platform
