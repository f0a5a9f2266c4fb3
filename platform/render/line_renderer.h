/*
 * Holds a list of points that becomes strip geometry whenever draw items are collected. Points are
 * stored as given and converted only when used, so changing useWorldSpace gives the same numbers a
 * new meaning.
 */
#pragma once
#include <vector>

#include "platform/render/strip_renderer.h"

namespace platform {

// A strip through its positions, in world space or in its object's local space.
class LineRenderer : public StripRenderer {
public:
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // A negative count becomes zero; shrinking drops points from the end.
    void set_positionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions_ = ps; }
    const std::vector<Vector3>& positions() const { return positions_; }

    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;

    template <class V>
    void Fields(V& v) {
        StripRenderer::Fields(v);
        v("positions", positions_);
        v("useWorldSpace", useWorldSpace);
    }

private:
    Vector3 WorldPosition(size_t i) const;
    std::vector<Vector3> positions_;
    // Refilled on each collection and kept as a member to reuse its storage.
    std::vector<RibbonPoint> scratch_;
};

}  // namespace platform
