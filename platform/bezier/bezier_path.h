#pragma once
#include <array>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector3.h"

namespace platform {

class Transform;

// An open chain of cubic Bezier segments through anchor points, in the planar "xy" path space:
// depth is dropped, so every point of the curve lies at Z 0. Control points are placed
// automatically so the curve is smooth through every anchor.
class BezierPath {
public:
    using Segment = std::array<Vector3, 4>;  // anchor, its control, next control, next anchor

    explicit BezierPath(const std::vector<Vector3>& anchors);
    // The transforms' world positions are the anchors; missing transforms are left out.
    explicit BezierPath(const std::vector<Ref<Transform>>& anchors);

    int NumAnchors() const { return static_cast<int>(anchors_.size()); }
    int NumSegments() const { return NumAnchors() > 1 ? NumAnchors() - 1 : 0; }
    Vector3 GetAnchor(int i) const { return anchors_[static_cast<size_t>(i)]; }
    Segment GetPointsInSegment(int i) const;

private:
    void PlaceControls();
    std::vector<Vector3> anchors_;
    std::vector<Vector3> controlsIn_, controlsOut_;  // per anchor
};

}  // namespace platform
