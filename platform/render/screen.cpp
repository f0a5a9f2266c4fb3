#include "platform/render/screen.h"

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

}  // namespace platform
