#pragma once
#include "platform/core/component.h"
#include "platform/core/graphic_targets.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"

namespace platform {

class Canvas;
class RectTransform;
class Texture2D;
class VertexHelper;

// Something drawn on a canvas; the object carries a RectTransform that gives its rectangle.
// Its mesh is built afresh, in its local space, each time the canvas is drawn, so it always
// shows the current fields; text layout is cached by what it depends on.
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

    // The mesh-building step: clears vh and lets the graphic fill it.
    void PopulateMesh(VertexHelper& vh);
    // Fills vh (already empty) with the graphic's triangles, in its local space. The base
    // draws its rectangle in its colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // What the mesh's texture coordinates refer to; the white texture when nothing.
    virtual Texture2D* mainTexture() const;

    // The rectangle the mesh fills. Canvases are not pixel-perfect, so it is the rectangle.
    Rect GetPixelAdjustedRect() const;
    // A local point moved onto the nearest screen pixel on an overlay canvas; unchanged on a
    // world-space one.
    Vector2 PixelAdjustPoint(Vector2 point) const;
};

}  // namespace platform
