/*
 * Supplies the defaults a drawn element builds on: a single quad in its colour over its rectangle,
 * sampled from the white texture, and lookups of its rectangle and canvas. PopulateMesh empties
 * the vertex helper before the virtual OnPopulateMesh fills it, so an override can start adding
 * vertices at once.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/texture2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/vertex_helper.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

float Graphic::effectiveAlpha() const {
    return color.a * CanvasGroup::StateOf(gameObject()).alpha;
}

void Graphic::PopulateMesh(VertexHelper& vh) {
    vh.Clear();
    OnPopulateMesh(vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.AddQuad(GetPixelAdjustedRect(), Rect(0, 0, 1, 1), color);
}

Texture2D* Graphic::mainTexture() const {
    return Texture2D::whiteTexture();
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
    Canvas* c = canvas();
    if (!c || c->rootCanvas()->renderMode != RenderMode::ScreenSpaceOverlay) return point;
    // Overlay world units are screen pixels.
    Vector3 world = transform()->TransformPoint({point.x, point.y, 0});
    // Snaps in world space and converts back: on an unscaled element at world x 10.3, local 5 is
    // 15.3, rounds to 15 and returns as 4.7.
    Vector3 snapped(std::round(world.x), std::round(world.y), world.z);
    Vector3 back = transform()->InverseTransformPoint(snapped);
    return {back.x, back.y};
}

}  // namespace platform
