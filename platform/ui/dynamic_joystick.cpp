/*
 * Turns a press and its drag into a stick vector measured in background radii. A press moves and
 * shows the background, then runs the drag step, the one place that computes a deflection and
 * offsets the handle by it. Release and disabling both zero the vector and the handle, but only
 * release hides the background.
 */
#include "platform/ui/dynamic_joystick.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Vector2 DynamicJoystick::Direction() const {
    return input_.normalized();
}

void DynamicJoystick::Start() {
    if (background) background->gameObject()->SetActive(false);
}

void DynamicJoystick::OnPointerDown(PointerEventData& eventData) {
    if (!background) return;
    // The local position is relative to the parent, so the press is converted into the parent's
    // space; without a hit the background shows where it last stood.
    RectTransform* area = background->parentRect();
    Vector2 local;
    if (area && area->ScreenPointToLocal(eventData.position, local)) {
        Vector3 p = background->transform()->localPosition();
        background->transform()->set_localPosition({local.x, local.y, p.z});
    }
    background->gameObject()->SetActive(true);
    OnDrag(eventData);
}

void DynamicJoystick::OnDrag(PointerEventData& eventData) {
    if (!background) return;
    Vector2 radius = background->size() * 0.5f;
    Vector2 local;
    if (radius.x <= 0 || radius.y <= 0 ||
        !background->ScreenPointToLocal(eventData.position, local))
        return;
    Rect r = background->rect();
    Vector2 offset = local - r.center();
    Vector2 in(offset.x / radius.x, offset.y / radius.y);
    // Dropped before the length is taken, so movement across the axis neither deflects the stick
    // nor drags the base.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    float magnitude = in.magnitude();
    if (magnitude > moveThreshold) {
        // The base follows a finger that pulls past its edge.
        Vector2 excess = in.normalized() * (magnitude - moveThreshold);
        // With a threshold of 1 and a finger 1.5 radii out, the base moves half a radius.
        Vector3 p = background->transform()->localPosition();
        background->transform()->set_localPosition(
            {p.x + excess.x * radius.x, p.y + excess.y * radius.y, p.z});
    }
    if (magnitude <= deadZone)
        input_ = {};
    else
        input_ = magnitude > 1 ? in.normalized() : in;
    if (handle)
        handle->set_anchoredPosition(
            {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange});
}

void DynamicJoystick::OnPointerUp(PointerEventData&) {
    Release();
}

// Not while the tree is switching off: only forget the finger.
void DynamicJoystick::OnDisable() {
    Centre();
}

void DynamicJoystick::Release() {
    Centre();
    if (background) background->gameObject()->SetActive(false);
}

void DynamicJoystick::Centre() {
    input_ = {};
    if (handle) handle->set_anchoredPosition({});
}

}  // namespace platform
