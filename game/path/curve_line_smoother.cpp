/*
 * Smooths point lists in two independent ways and keeps no state between calls. Routes become a
 * Bezier path that Sample turns into a vertex path, so both GetBezierCurvePoints overloads share
 * one sampling rule. SmoothLine instead interpolates with KeyedCurve and returns plain points that
 * still include every input.
 */
#include "game/path/curve_line_smoother.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::BezierPath;
using platform::Vector3;
using platform::VertexPath;

namespace {

// Cubic Hermite curves, one per axis, with a key at each whole time. Each key's in- and
// out-tangent are the same: the slope between its neighbours, or toward its one neighbour at
// the ends. The three axes share keys and rule, so they are evaluated together.
class KeyedCurve {
public:
    // Inner slopes span two time units and end slopes one: keys at 0, 1 and 4 on an axis get
    // tangents 1, 2 and 3. A single key skips the loop, where after - before would be zero.
    explicit KeyedCurve(const std::vector<Vector3>& keys) : keys_(keys), tangents_(keys.size()) {
        const size_t n = keys.size();
        for (size_t i = 0; n > 1 && i < n; ++i) {
            size_t before = i > 0 ? i - 1 : 0, after = std::min(i + 1, n - 1);
            tangents_[i] = (keys[after] - keys[before]) / static_cast<float>(after - before);
        }
    }

    // Needs at least two keys, or size() - 2 wraps around. Capping the segment lets the last key's
    // time evaluate as u = 1 of the final segment. For keys 0, 1 and 4, time 0.5 gives 0.125 * 1 +
    // 0.5 * 1 - 0.125 * 2 = 0.375.
    Vector3 Evaluate(float time) const {
        size_t i = std::min(static_cast<size_t>(std::max(time, 0.0f)), keys_.size() - 2);
        float u = time - static_cast<float>(i), u2 = u * u, u3 = u2 * u;
        return keys_[i] * (2 * u3 - 3 * u2 + 1) + tangents_[i] * (u3 - 2 * u2 + u) +
               keys_[i + 1] * (-2 * u3 + 3 * u2) + tangents_[i + 1] * (u3 - u2);
    }

private:
    // Held by reference, so the caller's vector must outlive the curve and stay unchanged.
    const std::vector<Vector3>& keys_;
    std::vector<Vector3> tangents_;
};

}  // namespace

ComplexPath CurveLineSmoother::GetBezierCurvePoints(const platform::PointArray& points,
                                                    platform::Transform* t) {
    ComplexPath path;
    // A null array is treated as an empty list here, while OriginalPoints stays null.
    path.Bezier = std::make_shared<BezierPath>(points ? *points : std::vector<Vector3>{});
    path.Vertex = Sample(*path.Bezier, t);
    path.OriginalPoints = points;
    path.VertexTransform = t;
    return path;
}

std::shared_ptr<VertexPath> CurveLineSmoother::GetBezierCurvePoints(
    const std::vector<platform::Ref<platform::Transform>>& transforms, platform::Transform* t) {
    return Sample(BezierPath(transforms), t);
}

std::shared_ptr<VertexPath> CurveLineSmoother::Sample(const BezierPath& bezier,
                                                      platform::Transform* t) {
    return std::make_shared<VertexPath>(bezier, t, MaxAngleError, MinVertexDistance);
}

std::vector<Vector3> CurveLineSmoother::SmoothLine(const std::vector<Vector3>& inputPoints,
                                                   float segmentSize) {
    std::vector<Vector3> output;
    const size_t n = inputPoints.size();
    if (n == 0) return output;
    KeyedCurve curve(inputPoints);
    for (size_t i = 0; i < n; ++i) {
        output.push_back(inputPoints[i]);
        if (i + 1 == n) break;
        float gap = Vector3::Distance(inputPoints[i], inputPoints[i + 1]);
        // Rounds down: a gap of 0.5 with segments of 0.15 gives 3, hence samples at one and two
        // thirds, while a gap of 0.25 gives 1 and adds nothing. A segment size of zero or less
        // adds no samples instead of dividing by it.
        int count = segmentSize > 0 ? static_cast<int>(gap / segmentSize) : 0;
        for (int j = 1; count >= 2 && j < count; ++j)
            output.push_back(curve.Evaluate(static_cast<float>(i) + static_cast<float>(j) / count));
    }
    return output;
}

}  // namespace game
