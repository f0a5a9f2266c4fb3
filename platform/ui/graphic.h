#pragma once
#include "platform/core/component.h"
#include "platform/core/graphic_targets.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"

namespace platform {

class Canvas;
class RectTransform;

// Something drawn on a canvas; the object carries a RectTransform that gives its rectangle.
class Graphic : public Behaviour, public IColorTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // receives pointer events

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour alpha times the alpha of the canvas groups above it.
    float effectiveAlpha() const;
    // The intersection of the screen rectangles of the RectMask2D above it; false when none
    // clips it.
    bool GetScreenClipRect(Rect& clip) const;
};

}  // namespace platform
