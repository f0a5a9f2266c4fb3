#include "game/input/touch_controller.h"

#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/stage_parts.h"
#include "game/path/path_maker.h"
#include "game/ui/game_ui_controller.h"

namespace game {

using platform::PointerEventData;

namespace {

// The press began on the touch surface itself, not on a control above it.
bool OnTouchSurface(const PointerEventData& e) {
    GameUIController* ui = GameUIController::Instance();
    if (!ui || !ui->touchPad) return true;
    return e.rawPointerPress.get() == ui->touchPad->gameObject();
}

StageScreen Screen() {
    StageController3D* stage = StageController3D::Instance();
    return stage ? stage->CurrentStage : StageScreen::Home;
}

PathMaker* PenUnder(const PointerEventData& e) {
    for (PathMaker* pen : platform::FindObjectsOfType<PathMaker>())
        if (pen->isActiveAndEnabled() && pen->IsUnder({e.position.x, e.position.y, 0})) return pen;
    return nullptr;
}

platform::GameObject* FirstImposter() {
    LevelController* levels = LevelController::Instance();
    return levels && levels->Level ? levels->Level->FirstImposter() : nullptr;
}

}  // namespace

void TouchController::Start() {
    // The joystick lives in the UI template under this object; a scene may name another.
    if (!joystick) joystick = GetComponentInChildren<platform::DynamicJoystick>(true);
    GlobalController* global = GlobalController::Instance();
    SetJoystickActive(global && global->IsUsingJoystick);
}

void TouchController::SetJoystickActive(bool isActive) {
    if (joystick) joystick->gameObject()->SetActive(isActive);
}

bool TouchController::JoystickInPlay() const {
    GlobalController* global = GlobalController::Instance();
    return joystick && global && global->IsUsingJoystick && Screen() == StageScreen::InGame;
}

bool TouchController::JoystickDrag(const PointerEventData& e) const {
    return OnTouchSurface(e) && JoystickInPlay() && e.pointerId != penPointer;
}

void TouchController::OnPointerDown(PointerEventData& e) {
    if (e.pointerId == penPointer) penPointer = kNoPointer;
    if (!OnTouchSurface(e) || Screen() != StageScreen::InGame) return;
    if (StageController3D* stage = StageController3D::Instance()) stage->HideTut();
    // The primary finger draws when it lands on a pen, and taps for the imposter elsewhere.
    if (e.pointerId != kPrimaryPointer) return;
    if (PathMaker* pen = PenUnder(e)) {
        penPointer = e.pointerId;
        pen->Press();
    } else if (platform::GameObject* imposter = FirstImposter()) {
        parts::Tap(*imposter, e.position);
    }
}

void TouchController::OnPointerClick(PointerEventData& e) {
    // A finger that slid past the drag threshold is no tap: it does not start play.
    if (e.dragging || !OnTouchSurface(e) || Screen() != StageScreen::Home) return;
    if (StageController3D* stage = StageController3D::Instance()) stage->StartLevel();
}

void TouchController::OnBeginDrag(PointerEventData& e) {
    if (!JoystickDrag(e)) return;
    // The stick appears where the finger went down, so the way it has slid already counts: a
    // quick thumb (or a slow frame) may be far past the drag threshold by now, and a stick
    // centred under it would read no direction at all while it holds still.
    PointerEventData press = e;
    press.position = e.pressPosition;
    joystick->OnPointerDown(press);
}

void TouchController::OnDrag(PointerEventData& e) {
    if (!JoystickDrag(e)) return;
    joystick->OnDrag(e);
    if (platform::GameObject* imposter = FirstImposter())
        parts::HandleJoystick(*imposter, joystick->Direction());
}

void TouchController::OnEndDrag(PointerEventData& e) {
    if (!JoystickDrag(e)) return;
    joystick->OnPointerUp(e);
    if (platform::GameObject* imposter = FirstImposter()) parts::OnRelease(*imposter);
}

}  // namespace game
