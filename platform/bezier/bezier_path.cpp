#include "platform/bezier/bezier_path.h"

#include "platform/core/transform.h"

namespace platform {

namespace {

Vector3 OnPlane(Vector3 p) {
    return {p.x, p.y, 0};
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vector3>& anchors) {
    anchors_.reserve(anchors.size());
    for (Vector3 p : anchors) anchors_.push_back(OnPlane(p));
    PlaceControls();
}

BezierPath::BezierPath(const std::vector<Ref<Transform>>& anchors) {
    anchors_.reserve(anchors.size());
    for (const auto& t : anchors)
        if (t) anchors_.push_back(OnPlane(t->position()));
    PlaceControls();
}

BezierPath::Segment BezierPath::GetPointsInSegment(int i) const {
    auto a = static_cast<size_t>(i);
    return {anchors_[a], controlsOut_[a], controlsIn_[a + 1], anchors_[a + 1]};
}

// Inner anchors: both handles lie along the line from the previous anchor to the next, each a
// third of its own segment long. End anchors point halfway to their neighbour's handle, so a
// two-anchor path is a straight line and longer ones leave their ends without a kink.
void BezierPath::PlaceControls() {
    const size_t n = anchors_.size();
    controlsIn_.assign(n, {});
    controlsOut_.assign(n, {});
    if (n < 2) return;
    for (size_t i = 1; i + 1 < n; ++i) {
        Vector3 p = anchors_[i];
        Vector3 along = (anchors_[i + 1] - anchors_[i - 1]).normalized();
        controlsIn_[i] = p - along * (Vector3::Distance(p, anchors_[i - 1]) / 3);
        controlsOut_[i] = p + along * (Vector3::Distance(p, anchors_[i + 1]) / 3);
    }
    if (n == 2) {
        controlsOut_[0] = Vector3::Lerp(anchors_[0], anchors_[1], 1.0f / 3);
        controlsIn_[1] = Vector3::Lerp(anchors_[0], anchors_[1], 2.0f / 3);
        return;
    }
    controlsOut_[0] = Vector3::Lerp(anchors_[0], controlsIn_[1], 0.5f);
    controlsIn_[n - 1] = Vector3::Lerp(anchors_[n - 1], controlsOut_[n - 2], 0.5f);
}

}  // namespace platform
