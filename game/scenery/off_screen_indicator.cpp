/*
 * Creates indicators on the UI canvas and places them each frame. LateUpdate projects the target
 * to screen pixels, lets the core functions decide whether it is in view and, if not, move the
 * point to the edge, then puts the indicator there.
 */
#include "game/scenery/off_screen_indicator.h"

#include "game/scenery/camera_controller.h"
#include "game/scenery/off_screen_indicator_core.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/render/screen.h"

namespace game {

using platform::Vector3;

OffScreenIndicator* OffScreenIndicator::Create(const OffScreenIndicator* indicatorTemplate,
                                               platform::Transform* target,
                                               platform::Sprite* iconSprite) {
    GameUIController* ui = GameUIController::Instance();
    if (!indicatorTemplate || !ui || !ui->Canvas) return nullptr;
    OffScreenIndicator* indicator =
        platform::Instantiate(indicatorTemplate, ui->Canvas->transform());
    if (indicator) indicator->SetUp(target, iconSprite);
    return indicator;
}

void OffScreenIndicator::SetUp(platform::Transform* t, platform::Sprite* s) {
    target = t;
    if (icon && s) icon->sprite = s;  // without one the template's icon stays
}

void OffScreenIndicator::Awake() {
    screenCentre = Vector3(static_cast<float>(platform::Screen::width()),
                           static_cast<float>(platform::Screen::height()), 0) *
                   0.5f;
    // On a 1920 x 1080 screen the centre is (960, 540), so an offset of 0.9 gives half-sizes of
    // (864, 486).
    screenBounds = screenCentre * screenBoundOffset;
}

void OffScreenIndicator::LateUpdate() {
    CameraController* cameras = CameraController::Instance();
    if (!target || !cameras || !cameras->CamMain) return;
    Vector3 p = OffScreenIndicatorCore::GetScreenPosition(*cameras->CamMain, target->position());
    isTargetVisible = OffScreenIndicatorCore::IsTargetVisible(p);
    // Only the icon's object is switched here; the arrow just keeps its last angle while the
    // target is in view.
    if (icon) icon->gameObject()->SetActive(!isTargetVisible);
    if (!isTargetVisible) {
        float angle = 0;
        OffScreenIndicatorCore::GetArrowIndicatorPositionAndAngle(p, angle, screenCentre,
                                                                  screenBounds);
        // The core gives radians, while the arrow takes degrees about z.
        if (arrow) arrow->set_localEulerAngles({0, 0, angle * platform::Mathf::Rad2Deg});
    }
    // For a visible target p is still its own projected point, depth included; otherwise it is the
    // edge point.
    transform()->set_position(p);
}

}  // namespace game
