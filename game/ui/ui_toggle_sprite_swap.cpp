/*
 * Flips a two-state picture on each click and reports the new state, with a press effect on the
 * same image. Awake finds the image and hooks the finger events; set_IsOn stores the state and
 * redraws silently, and the click path raises OnValueChange.
 */
#include "game/ui/ui_toggle_sprite_swap.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace game {

using namespace platform;

void UIToggleSpriteSwap::Awake() {
    if (!avatar) avatar = GetComponent<Image>();
    ShowSprite();
    onFingerDown.AddListener([this] { OnFingerDown(); });
    onFingerUp.AddListener([this] { OnFingerUp(); });
}

void UIToggleSpriteSwap::set_IsOn(bool value) {
    isOn = value;
    ShowSprite();
}

void UIToggleSpriteSwap::ShowSprite() {
    if (Image* picture = avatar.get()) picture->sprite = isOn ? spriteOn : spriteOff;
}

void UIToggleSpriteSwap::OnPointerClick(PointerEventData& eventData) {
    UIBaseInteractive::OnPointerClick(eventData);
    Toggle();  // also after a drag: the switch follows every click
    // Raised after the flip, so listeners get the new state.
    OnValueChange.Invoke(isOn);
}

void UIToggleSpriteSwap::OnFingerDown() {
    Image* picture = avatar.get();
    if (!picture) return;
    // Running tweens are finished before y is read; otherwise a quick second press would record a
    // half-moved position as the place to return to.
    CompletePictureTweens(picture);
    pressedY = picture->transform()->localPosition().y;
    TweenPicture(picture, {0.8f, 0.8f, 0.8f, 1}, pressedY - 5, Vector3(0.98f, 0.98f, 0.98f));
}

void UIToggleSpriteSwap::OnFingerUp() {
    Image* picture = avatar.get();
    if (!picture) return;
    CompletePictureTweens(picture);
    TweenPicture(picture, Color::white(), pressedY, Vector3(1, 1, 1));
}

}  // namespace game
