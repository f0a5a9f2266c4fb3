/*
 * Draws a path with the mouse by editing a list of anchors and rebuilding the Bezier curve from
 * it. Each press starts over with two anchors at the start point, the second being live. Update
 * moves the live anchor to the pointer's hit on the plane and appends a new one when CommitIfDue
 * agrees; letting go keeps the path as it is.
 */
#include "game/path/path_renderer.h"

#include "game/path/draw_cadence.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace game {

using platform::Input;
using platform::Vector3;

void PathRenderer::OnEnable() {
    if (planeSet) return;
    // The ground, where the stage's routes lie (the path keeps only X and Y).
    plane = platform::Plane({0, 0, 1}, Vector3::zero());
    planeSet = true;
}

void PathRenderer::ResetPath() {
    anchors_.resize(2);
    NotifyPathModified();
}

void PathRenderer::SetAnchor(size_t index, Vector3 p) {
    // An index equal to the size appends one anchor.
    if (index >= anchors_.size()) anchors_.resize(index + 1);
    anchors_[index] = p;
    NotifyPathModified();
}

void PathRenderer::NotifyPathModified() {
    // With autoUpdate off the anchors still change, but the curve stays as last built.
    if (autoUpdate) bezierPath_ = platform::BezierPath(anchors_);
}

void PathRenderer::Update() {
    if (!Input::GetMouseButton(0)) {
        if (isDrawing) isNewPoint = isDrawing = false;
        return;
    }
    if (!isDrawing) {
        isDrawing = true;
        ResetPath();
        Vector3 start = startPoint ? startPoint->position() : Vector3::zero();
        SetAnchor(0, start);
        SetAnchor(1, start);
    }
    platform::Camera* camera = drawCamera ? drawCamera.get() : platform::Camera::main();
    if (!camera) return;
    ray = camera->ScreenPointToRay(Input::mousePosition());
    enter = 0;
    if (!plane.Raycast(ray, enter)) return;
    hitPoint = ray.GetPoint(enter) + Vector3(0, 0, pointerOffset);
    if (!isNewPoint) {
        isNewPoint = true;
        // After a press this is 2, so anchor 1 follows the pointer. A commit appends anchor 2 at
        // the same spot, and the next frame counts 3 and moves that one.
        PathNodesCount = static_cast<int>(anchors_.size());
    }
    SetAnchor(static_cast<size_t>(PathNodesCount - 1), hitPoint);
    if (CommitIfDue(hitPoint, smoothFactor, minimumGap, lastUpdateTime, lastSavedPoint)) {
        isNewPoint = false;
        SetAnchor(anchors_.size(), hitPoint);
    }
}

}  // namespace game
