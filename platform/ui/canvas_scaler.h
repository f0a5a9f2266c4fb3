#pragma once
#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace platform {

// Scales an overlay canvas so that a layout made for referenceResolution fits the screen:
// matchWidthOrHeight 0 keeps the reference width, 1 the reference height, values between
// blend the two in log space.
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    // Lays the canvas out in the screen's safe area (clear of a notch) rather than the whole
    // screen, and scales it for that area's size.
    bool fitSafeArea = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("fitSafeArea", fitSafeArea);
    }

    // The screen rectangle the canvas covers, in pixels from the bottom-left.
    Rect area() const;
    // For that area's size.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
};

}  // namespace platform
