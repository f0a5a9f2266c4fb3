/*
 * Draws a rectangle as two triangles whose four corner colours blend across it.
 */
#include "game/ui/gradient_graphic.h"

#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

void GradientGraphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    RectTransform* rt = rectTransform();
    Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
    float w = r.width, h = r.height, px = pivot.x, py = pivot.y;
    vh.Clear();
    // Corners are measured from the pivot: a 100 by 40 rectangle with a centred pivot starts at
    // (-50, -20).
    vh.AddVert({-px * w, -py * h, 0}, bottomLeftColor, {0, 0});
    vh.AddVert({(1 - px) * w, -py * h, 0}, bottomRightColor, {0, 0});
    vh.AddVert({-px * w, (1 - py) * h, 0}, topLeftColor, {0, 0});
    vh.AddVert({(1 - px) * w, (1 - py) * h, 0}, topRightColor, {0, 0});
    vh.AddTriangle(0, 2, 1);
    vh.AddTriangle(2, 3, 1);
}

}  // namespace game
