#pragma once
#include <vector>

#include "game/path/complex_path.h"
#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/render/line_renderer.h"

namespace game {

// Shows a line being drawn: the committed points smoothed, plus a live tail point that follows
// the finger, with a texture that scrolls along it every frame. Each re-smoothing of three or
// more points rebuilds the route the line stands for.
class CurvedLineRenderer : public platform::Behaviour {
public:
    float lineSegmentSize = 0.15f;  // sample spacing of lines too short for a curve
    platform::Ref<platform::LineRenderer> lineRenderer;
    platform::Vector2 texOffsetMoveSpeed{0.15f, 0};  // per frame, not per second
    // Kept for the authoring tools; the drawing reads none of them.
    float maxAngleError = 1;
    float minVertexDistance = 0.05f;
    float lineTolerance = 0.2f;
    float simplifyThreshold = 2000;

    // The committed points in order, the live tail point last.
    std::vector<platform::Vector3> lineAlignedPoints;
    platform::Vector2 texOffset;
    // The route of the last re-smoothing that had three or more points.
    game::ComplexPath ComplexPath;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("lineSegmentSize", lineSegmentSize);
        v("lineRenderer", lineRenderer);
        v("texOffsetMoveSpeed", texOffsetMoveSpeed);
        v("maxAngleError", maxAngleError);
        v("minVertexDistance", minVertexDistance);
        v("lineTolerance", lineTolerance);
        v("simplifyThreshold", simplifyThreshold);
    }

    void Awake() override;
    void Update() override;

    void AddPoint(platform::Vector3 position);
    void UpdateTailPoint(platform::Vector3 pos);
    // Smooths the whole line again and shows the result.
    void UpdatePoints();
    void ClearAllPoints();
    void SetLineAlpha(float a);
};

}  // namespace game
