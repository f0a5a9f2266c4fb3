/*
 * Turns stored points into world-space ribbon points and passes them to EmitStrip with the output
 * list.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"

namespace platform {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as zero, just as SetPosition ignores one.
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(size_t i) const {
    return useWorldSpace ? positions_[i] : transform()->TransformPoint(positions_[i]);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    Bounds b(WorldPosition(0), Vector3::zero());
    for (size_t i = 1; i < positions_.size(); ++i) b.Encapsulate(WorldPosition(i));
    // The strip is wider than its points: widths 0.2 and 0.6 grow the box by 0.3 each way.
    b.extents += Vector3::one() * (std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) {
    size_t n = positions_.size();
    // One point makes no segment, and n - 1 would be zero in the division below.
    if (n < 2) return;
    scratch_.clear();
    for (size_t i = 0; i < n; ++i)
        scratch_.push_back(
            PointAt(WorldPosition(i), static_cast<float>(i) / static_cast<float>(n - 1)));
    EmitStrip(scratch_, ctx, out);
}

}  // namespace platform
