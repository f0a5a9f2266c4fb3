#pragma once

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

private:
    static inline int width_ = 720, height_ = 1280;
    static inline bool fullScreen_ = false;
};

}  // namespace platform
