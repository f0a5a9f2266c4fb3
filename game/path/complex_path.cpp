/*
 * Keeps a path's raw points, its Bezier and the sampled Vertex in step by rebuilding the curves
 * whenever the points change. Arrays are replaced, not edited, because a path and its remainder
 * may share one.
 */
#include "game/path/complex_path.h"

#include "game/path/curve_line_smoother.h"

namespace game {

using platform::BezierPath;
using platform::MakePointArray;
using platform::Vector3;

void ComplexPath::AddPointToVertex(Vector3 point) {
    tempArray = MakePointArray();
    tempArray->reserve((OriginalPoints ? OriginalPoints->size() : 0) + 1);
    tempArray->push_back(point);
    if (OriginalPoints)
        tempArray->insert(tempArray->end(), OriginalPoints->begin(), OriginalPoints->end());
    Bezier = std::make_shared<BezierPath>(*tempArray);
    Vertex = CurveLineSmoother::Sample(*Bezier, VertexTransform.get());
    // Assigned last, since the old points are read above: adding P to A, B gives P, A, B.
    OriginalPoints = tempArray;
}

ComplexPath ComplexPath::GetRemainingPath(platform::Transform* transform, Vector3 atPos) {
    const std::vector<Vector3> none;
    const std::vector<Vector3>& raw = OriginalPoints ? *OriginalPoints : none;
    size_t first = 0;
    if (Vertex) {
        // Raw points are compared by their time on the sampled curve. With 0.4 reached and points
        // at 0, 0.3, 0.5 and 1, the last two remain.
        const float reached = Vertex->GetClosestTimeOnPath(atPos);
        while (first < raw.size() && Vertex->GetClosestTimeOnPath(raw[first]) <= reached) ++first;
    }
    // With every raw point behind, nothing is ahead: an empty remainder.
    tempArray = MakePointArray({raw.begin() + static_cast<std::ptrdiff_t>(first), raw.end()});

    ComplexPath rest;
    rest.OriginalPoints = tempArray;
    rest.VertexTransform = transform;
    // Fewer than three points get no curve, so check Vertex before using it.
    if (rest.OriginalPoints->size() >= 3) {
        rest.Bezier = std::make_shared<BezierPath>(*rest.OriginalPoints);
        rest.Vertex = CurveLineSmoother::Sample(*rest.Bezier, transform);
    }
    return rest;
}

}  // namespace game
