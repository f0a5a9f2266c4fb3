/*
 * Casts the first touch from the camera onto the plane z = 0 and uses the hit, lifted to the draw
 * depth, both as the pen's position and as the live tail of the drawn line. PathMaker calls
 * UpdateDraw while it is dragged, and UpdateDraw calls back into the pen to move or release it.
 * SetUp stores the start, the first UpdateDraw clears the old line and seeds it there, and the
 * pen's release reaches FinishDrawing. IsDrawing survives a release, so a second press continues
 * the same line until ClearAll.
 */
#include "game/path/curve_line_drawer.h"

#include "game/flow/stage_controller_3d.h"
#include "game/path/draw_cadence.h"
#include "game/path/path_maker.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace game {

using platform::Input;
using platform::TouchPhase;
using platform::Vector3;

namespace {

// The stage lets the player draw while it is idle; a drawing without a stage always may.
bool StageIsIdle() {
    StageController3D* stage = StageController3D::Instance();
    return !stage || stage->CurrentState == State::Idle;
}

}  // namespace

void CurveLineDrawer::OnEnable() {
    if (planeSet) return;
    plane = platform::Plane({0, 0, 1}, Vector3::zero());
    planeSet = true;
}

platform::Camera* CurveLineDrawer::DrawCamera() const {
    return drawCamera ? drawCamera.get() : platform::Camera::main();
}

void CurveLineDrawer::SetUp(Vector3 start) {
    startPos = start;
    if (pathMaker) pathMaker->SetUp(this, start);
}

void CurveLineDrawer::UpdateDraw() {
    if (!curveLineRenderer) return;
    if (!IsDrawing) {
        IsDrawing = true;
        curveLineRenderer->ClearAllPoints();
        curveLineRenderer->AddPoint(startPos);
        if (StageController3D* stage = StageController3D::Instance()) stage->HideTut();
    }
    if (Input::touchCount() > 0) {
        const platform::Touch& touch = Input::GetTouch(0);
        // With another finger still down, the first finger's lift is turned into a release of the
        // pen here.
        if (Input::touchCount() >= 2 && touch.phase == TouchPhase::Ended) {
            if (pathMaker) pathMaker->OnRelease();
            return;
        }
        if (touch.phase != TouchPhase::Moved) return;  // a resting finger does not move the pen
        platform::Camera* camera = DrawCamera();
        if (!camera) return;
        ray = camera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
    }
    enter = 0;
    if (!plane.Raycast(ray, enter)) return;
    hitPoint = ray.GetPoint(enter) + DrawPointOffset;
    // This must come before the check below: off the ground, UpdatePos releases the pen, which
    // clears isAbleToDraw, so the point outside is never added to the line.
    if (pathMaker) pathMaker->UpdatePos(hitPoint);
    if (!StageIsIdle() || !isAbleToDraw) return;  // the pen follows, nothing is drawn
    if (!isNewPoint) {
        isNewPoint = true;
        curveLineRenderer->AddPoint(hitPoint);
        curveLineRenderer->UpdateTailPoint(hitPoint);
        if (pathMaker) pathMaker->ShowDrawEffect();
    }
    curveLineRenderer->UpdateTailPoint(hitPoint);
    // With the default limits and a last commit at 2.0 s, a point at 2.05 s is refused however far
    // it went; at 2.2 s it is refused 0.06 units away but taken at 0.3.
    if (CommitIfDue(hitPoint, smoothFactor, minimumGap, lastUpdateTime, lastSavedPoint)) {
        isNewPoint = false;  // the tail stays where it is, committed
        curveLineRenderer->UpdatePoints();
    }
}

void CurveLineDrawer::FinishDrawing() {
    if (!StageIsIdle() || !IsDrawing) return;
    isNewPoint = false;
    if (!OnFinishDrawing || !curveLineRenderer) return;
    // The route dates from the last re-smoothing, so a tail that was not yet committed is not part
    // of it.
    ComplexPath route = curveLineRenderer->ComplexPath;
    platform::EventLog::Emit("route_drawn",
                             {{"points", route.Vertex ? route.Vertex->NumPoints() : 0}});
    OnFinishDrawing(route);
}

void CurveLineDrawer::ClearAll() {
    if (curveLineRenderer) curveLineRenderer->ClearAllPoints();
    IsDrawing = false;
    isNewPoint = false;
}

}  // namespace game
