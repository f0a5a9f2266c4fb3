/*
 * Checks and stores the size of the drawing surface and the insets at its edges, and works out the
 * usable rectangle from both. A refused call logs the reason and leaves the stored values alone.
 * Insets are checked against the size at the time they are set, so safeArea fits them again to the
 * present size.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/debug.h"

namespace platform {

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError("Screen: the resolution " + std::to_string(width) + " x " +
                        std::to_string(height) + " is not 1 to " + std::to_string(kMaxSide) +
                        " a side; kept " + std::to_string(width_) + " x " +
                        std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
}

// Left and bottom are served first and the opposite edges get what remains, always leaving at
// least one pixel. On a width of 100 with insets 80 and 50, left stays 80, right becomes 19 and
// the width is 1.
Rect Screen::safeArea() {
    // Insets set for a larger surface are held inside the current one.
    int left = std::min(insetLeft_, width_ - 1), bottom = std::min(insetBottom_, height_ - 1);
    int right = std::min(insetRight_, width_ - 1 - left);
    int top = std::min(insetTop_, height_ - 1 - bottom);
    return Rect(static_cast<float>(left), static_cast<float>(bottom),
                static_cast<float>(width_ - left - right),
                static_cast<float>(height_ - bottom - top));
}

// Opposite insets must add up to less than the side: on a width of 720, 360 and 359 pass, 360 and
// 360 do not.
bool Screen::SetSafeInsets(int left, int top, int right, int bottom) {
    // Summed wide: the insets come from the phone and may be anything.
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || int64_t{left} + right >= width_ ||
        int64_t{top} + bottom >= height_) {
        Debug::LogError("Screen: safe-area insets " + std::to_string(left) + ", " +
                        std::to_string(top) + ", " + std::to_string(right) + ", " +
                        std::to_string(bottom) + " leave no area on " + std::to_string(width_) +
                        " x " + std::to_string(height_) + "; kept the previous ones");
        return false;
    }
    insetLeft_ = left;
    insetTop_ = top;
    insetRight_ = right;
    insetBottom_ = bottom;
    return true;
}

}  // namespace platform
