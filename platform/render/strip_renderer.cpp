/*
 * Gives subclasses points with blended width and colour and turns a list of them into one draw
 * item.
 */
#include "platform/render/strip_renderer.h"

namespace platform {

// Widths 1 and 3 at t = 0.25 give 1.5.
RibbonPoint StripRenderer::PointAt(Vector3 position, float t) const {
    return {position, startWidth + (endWidth - startWidth) * t,
            Color::Lerp(startColor, endColor, t)};
}

void StripRenderer::EmitStrip(const std::vector<RibbonPoint>& strip, const DrawContext& ctx,
                              std::vector<DrawItem>& out) {
    BuildRibbon(strip, textureMode, ctx, mesh_);
    if (mesh_.vertexCount() == 0) return;
    // The ribbon is already in world space, hence the identity matrix.
    DrawItem item = MakeItem(&mesh_, 0, DrawMaterial(0), Matrix4x4(1.0f), bounds().center);
    item.doubleSided = true;
    out.push_back(item);
}

}  // namespace platform
