/*
 * Holds the state of one pen stroke, from press to handover. Pressing sets the drag, which lets
 * each physics step drive the drawer; leaving the Start zone makes the drawing valid, and reaching
 * the Goal zone stops the driving while the finger still holds the pen. Letting go or running off
 * the ground both end in OnRelease, which passes the route on through the drawer.
 */
#include "game/path/path_maker.h"

#include "game/flow/constants.h"
#include "game/flow/stage_controller_3d.h"
#include "game/path/curve_line_drawer.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace game {

using platform::Input;
using platform::Vector3;

namespace {
// How far behind the pen the ground may lie.
constexpr float kGroundDepth = 10;
}  // namespace

void PathMaker::SetUp(CurveLineDrawer* drawer, Vector3 startPos) {
    lineDrawer = drawer;
    isDrawFinished = isDrawStarted = isDrag = false;
    transform()->set_position(startPos);
    if (indicator) indicator->SetActive(true);
}

void PathMaker::UpdatePos(Vector3 pos) {
    if (!isDrag) return;
    // The ray runs toward +Z, which is downward here: from a pen at z -0.1 it meets a floor at z 0
    // after 0.1 units. On a miss the pen stays at its last good place.
    if (!platform::Physics::Raycast(pos, {0, 0, 1}, kGroundDepth, groundBorderLayer)) {
        OnRelease();
        return;
    }
    lastUpdatePos = pos;
    transform()->set_position(pos);
}

void PathMaker::FinishDrawing() {
    if (lineDrawer) lineDrawer->FinishDrawing();
    isDrag = false;
}

void PathMaker::ShowDrawEffect() {
    if (eDraw) eDraw->Play();
}

void PathMaker::OnPress() {
    if (isDrawFinished) return;
    // A stroke resumed after a release has to be validated here, because OnTriggerExit acts only
    // on the first exit from Start.
    if (isDrawStarted && lineDrawer) lineDrawer->SetDrawValid(true);
    isDrag = true;
}

void PathMaker::OnRelease() {
    if (lineDrawer) lineDrawer->SetDrawValid(false);
    isDrag = false;
    pressedByPointer = false;  // the finger lifting later hands nothing over twice
    FinishDrawing();
    if (knife) knife->SetActive(false);
}

bool PathMaker::IsUnder(Vector3 screenPoint) const {
    platform::Camera* camera = lineDrawer ? lineDrawer->DrawCamera() : platform::Camera::main();
    if (!camera) return false;
    platform::RaycastHit hit;
    return platform::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit) && hit.collider &&
           hit.collider->gameObject() == gameObject();
}

void PathMaker::Press() {
    pressedByPointer = true;
    OnPress();
}

void PathMaker::Update() {
    // Where a stage controller exists the touch surface calls Press, so reading the mouse here too
    // would press twice.
    if (!StageController3D::Instance() && Input::GetMouseButtonDown(0) &&
        IsUnder(Input::mousePosition()))
        Press();
    if (Input::GetMouseButtonUp(0) && pressedByPointer) {
        pressedByPointer = false;
        OnRelease();
    }
}

void PathMaker::FixedUpdate() {
    if (isDrag && !isDrawFinished && lineDrawer) lineDrawer->UpdateDraw();
}

void PathMaker::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag(Constants::Tag::Goal) || isDrawFinished) return;
    // Set before the move so that the drawer is no longer driven. The move itself takes effect
    // only while the pen is held, and the drag stays on until release.
    isDrawFinished = true;
    UpdatePos(other.transform()->position());
}

void PathMaker::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject()->CompareTag(Constants::Tag::Start) || isDrawStarted) return;
    isDrawStarted = true;
    if (lineDrawer) lineDrawer->SetDrawValid(true);
}

}  // namespace game
