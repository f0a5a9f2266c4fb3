#pragma once
#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace platform {

// Scales an overlay canvas so that a layout made for referenceResolution fits the screen:
// matchWidthOrHeight 0 keeps the reference width, 1 the reference height, values between
// blend the two in log space.
class CanvasScaler : public Behaviour {
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    // For the current screen size.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
};

}  // namespace platform
