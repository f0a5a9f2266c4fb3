/*
 * Sorts raw pointer events into finger down, finger up and press. OnPointerDown decides whether
 * the touch counts and keeps the answer in pressTaken for the events that follow. OnDrag measures
 * the distance from the press point, and OnPointerClick uses the result to tell a press from a
 * drag. Drag events also go to the enclosing scroll list, if one is set.
 */
#include "game/ui/ui_base_interactive.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tweens.h"
#include "platform/ui/pointer_event_data.h"

namespace game {

using namespace platform;

void UIBaseInteractive::OnEnable() {
    shownAt = Time::unscaledTime();
}

void UIBaseInteractive::OnPointerDown(PointerEventData&) {
    isDragged = false;
    currentDragFinished = false;
    // With pressableAfter at 0.5, a touch 0.4 s after the control appears is ignored to its end,
    // even if the finger lifts later.
    pressTaken = Time::unscaledTime() - shownAt >= pressableAfter;
    if (pressTaken) onFingerDown.Invoke();
}

void UIBaseInteractive::OnPointerUp(PointerEventData&) {
    if (pressTaken) onFingerUp.Invoke();
}

void UIBaseInteractive::OnDrag(PointerEventData& eventData) {
    dragX = std::fabs(eventData.pressPosition.x - eventData.position.x);
    dragY = std::fabs(eventData.pressPosition.y - eventData.position.y);
    // Recomputed every step: moving back near the press point makes it a press again.
    isDragged = dragX >= maxPressThresholdX || dragY >= maxPressThresholdY;
    // With the default thresholds, a move of 150 already rules out a press, but the control looks
    // released only beyond 400. The flag sends this early release once per touch.
    if (pressTaken && !currentDragFinished &&
        (dragX > maxDragThresholdX || dragY > maxDragThresholdY)) {
        currentDragFinished = true;
        onFingerUp.Invoke();  // looks released while the finger is still down
    }
    if (ScrollRect* root = draggableRoot.get()) root->OnDrag(eventData);
}

void UIBaseInteractive::OnBeginDrag(PointerEventData& eventData) {
    // Forwarded without asking pressTaken, so the list scrolls even under a touch that came too
    // early to press.
    if (ScrollRect* root = draggableRoot.get()) root->OnBeginDrag(eventData);
    if (rootOnBeginDrag) rootOnBeginDrag(eventData);
}

void UIBaseInteractive::OnEndDrag(PointerEventData& eventData) {
    if (ScrollRect* root = draggableRoot.get()) root->OnEndDrag(eventData);
    if (rootOnEndDrag) rootOnEndDrag(eventData);
}

void UIBaseInteractive::OnPointerClick(PointerEventData&) {
    if (!pressTaken) return;
    if (!isTapped && !isDragged) onPress.Invoke();
    if (IsOneTimeInteractable) isTapped = true;
}

void UIBaseInteractive::CompletePictureTweens(Image* picture) {
    if (picture) Tweens::Complete(picture->gameObject());
}

// All three tweens ignore the time scale, so the press look still plays while game time is
// stopped.
void UIBaseInteractive::TweenPicture(Image* picture, Color color, float localY, Vector3 scale) {
    if (!picture) return;
    constexpr float kPressTime = 0.1f;
    GameObject* go = picture->gameObject();
    Tween::ColorTo(picture, color, kPressTime).SetIgnoreTimeScale();
    Tween::MoveLocalY(go, localY, kPressTime).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Tween::Scale(go, scale, kPressTime).SetEase(Ease::Linear).SetIgnoreTimeScale();
}

}  // namespace game
