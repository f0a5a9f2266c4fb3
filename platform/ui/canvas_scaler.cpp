/*
 * Computes how many screen pixels one layout unit covers, from the full screen or its safe area
 * against a reference size.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/screen.h"

namespace platform {

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blending in log space treats doubling and halving alike.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Twice the reference width at the reference height blends logs 1 and 0; a match of 0.5 gives
    // about 1.41.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

Rect CanvasScaler::area() const {
    return fitSafeArea ? Screen::safeArea() : Screen::area();
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor(area().size(), referenceResolution, matchWidthOrHeight);
}

}  // namespace platform
