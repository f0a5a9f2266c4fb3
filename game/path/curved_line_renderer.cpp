/*
 * Maintains a line in two lists: the control points in lineAlignedPoints and the positions shown
 * by the LineRenderer. AddPoint and UpdateTailPoint edit the end of both, so the tail can move
 * cheaply between commits. UpdatePoints then smooths all control points and hands the result to
 * the renderer, after which the lists may differ in length but still end in the same tail.
 */
#include "game/path/curved_line_renderer.h"

#include <cmath>

#include "game/flow/constants.h"
#include "game/path/curve_line_smoother.h"
#include "game/path/draw_depth.h"
#include "platform/bezier/point_array.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"

namespace game {

using platform::Vector3;

void CurvedLineRenderer::Awake() {
    // Uses the LineRenderer on the same object when none was assigned. A width of 0.2 gives a
    // texture scale of 5; a width of zero is skipped because it would be divided by.
    if (!lineRenderer) lineRenderer = GetComponent<platform::LineRenderer>();
    // The line's texture repeats once per line width, so its dashes keep their shape.
    if (lineRenderer && lineRenderer->startWidth > 0)
        if (platform::Material* material = lineRenderer->material())
            material->SetTextureScale("_MainTex", {1 / lineRenderer->startWidth, 1});
}

void CurvedLineRenderer::Update() {
    texOffset -= texOffsetMoveSpeed;
    if (lineRenderer)
        if (platform::Material* material = lineRenderer->material())
            material->SetTextureOffset("_MainTex", texOffset);
}

void CurvedLineRenderer::AddPoint(Vector3 position) {
    if (lineRenderer) {
        lineRenderer->set_positionCount(lineRenderer->positionCount() + 1);
        lineRenderer->SetPosition(lineRenderer->positionCount() - 1, position);
    }
    lineAlignedPoints.push_back(position);
}

// Does nothing on an empty line, so AddPoint has to create the tail first.
void CurvedLineRenderer::UpdateTailPoint(Vector3 pos) {
    if (lineRenderer && lineRenderer->positionCount() > 0)
        lineRenderer->SetPosition(lineRenderer->positionCount() - 1, pos);
    if (!lineAlignedPoints.empty()) lineAlignedPoints.back() = pos;
}

void CurvedLineRenderer::UpdatePoints() {
    std::vector<Vector3> smoothLine;
    std::vector<Vector3>* shown = &smoothLine;
    // Below three points no route is built and ComplexPath is left alone; two points 0.5 apart are
    // shown as four with the default spacing.
    if (lineAlignedPoints.size() >= 3) {
        ComplexPath = CurveLineSmoother::GetBezierCurvePoints(
            platform::MakePointArray(lineAlignedPoints), transform());
        // The vertex path's own samples: the depth written below reaches the route too.
        shown = ComplexPath.Vertex->localPoints().get();
    } else {
        smoothLine = CurveLineSmoother::SmoothLine(lineAlignedPoints, lineSegmentSize);
    }
    for (Vector3& p : *shown)
        if (std::abs(p.z - DrawPointOffset.z) > Constants::EPSILON) p.z = DrawPointOffset.z;
    if (lineRenderer) lineRenderer->SetPositions(*shown);
}

// Both lists are emptied together, because AddPoint appends to each without comparing them.
void CurvedLineRenderer::ClearAllPoints() {
    lineAlignedPoints.clear();
    if (lineRenderer) lineRenderer->set_positionCount(0);
}

void CurvedLineRenderer::SetLineAlpha(float a) {
    if (!lineRenderer) return;
    // The start colour is the base for both ends, so an end colour that differed is replaced by
    // it.
    platform::Color c = lineRenderer->startColor;
    c.a = a;
    lineRenderer->startColor = lineRenderer->endColor = c;
}

}  // namespace game
