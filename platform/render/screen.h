#pragma once
#include "platform/math/rect.h"

namespace platform {

// The drawing surface in pixels; portrait 720 × 1280 until the window or a test says otherwise.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static bool fullScreen() { return fullScreen_; }
    static float dpi() { return 320.0f; }
    // The largest side a drawing surface may have.
    static constexpr int kMaxSide = 8192;
    // Asks for a resolution; the window follows it when there is one. A side outside 1 to
    // kMaxSide is logged and changes nothing.
    static void SetResolution(int width, int height, bool fullScreen);

    // The whole surface, from (0, 0).
    static Rect area() {
        return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    }
    // The part of the surface no notch, rounded corner or system bar covers, in pixels from
    // the bottom-left; the whole surface unless the phone reports insets.
    static Rect safeArea();
    // Pixels covered at each edge, as the phone reports them; kept across resolution changes.
    // Insets that are negative or leave no area are logged and change nothing (false).
    static bool SetSafeInsets(int left, int top, int right, int bottom);

private:
    static inline int width_ = 720, height_ = 1280;
    static inline bool fullScreen_ = false;
    static inline int insetLeft_ = 0, insetTop_ = 0, insetRight_ = 0, insetBottom_ = 0;
};

}  // namespace platform
