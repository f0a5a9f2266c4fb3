/*
 * Animates a button's picture between its resting and pressed looks. Awake records the resting
 * look and subscribes to the finger events of the base class, which then drive OnFingerDown and
 * OnFingerUp.
 */
#include "game/ui/ui_button.h"

#include "game/ui/ui_services.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace game {

using namespace platform;

void UIButton::Awake() {
    if (!avatar) avatar = GetComponent<Image>();
    if (Image* picture = avatar.get()) {
        spriteNormal = picture->sprite;
        StartColor = picture->color;
        pressedY = picture->transform()->localPosition().y;
        startScale = picture->transform()->localScale();
    }
    // Without a pressed sprite the normal one is used, so a press doesn't blank the picture.
    if (!spritePressed) spritePressed = spriteNormal;
    onFingerDown.AddListener([this] { OnFingerDown(); });
    onFingerUp.AddListener([this] { OnFingerUp(); });
}

// Halves the colour but keeps alpha: (1, 0.8, 0.6, 1) becomes (0.5, 0.4, 0.3, 1).
Color UIButton::pressedColor() const {
    return {StartColor.r * 0.5f, StartColor.g * 0.5f, StartColor.b * 0.5f, StartColor.a};
}

void UIButton::OnFingerDown() {
    if (Image* picture = avatar.get()) {
        picture->sprite = spritePressed;
        CompletePictureTweens(picture);  // a quick re-press starts from the released look
        // Holds the resting height, despite its name, and is read after the tweens are completed.
        // Read in mid-release, at 17 on the way to 20, it would make 17 the new rest and the
        // button would sink with quick taps.
        pressedY = picture->transform()->localPosition().y;
        TweenPicture(picture, pressedColor(), pressedY - 5, startScale * 0.98f);
    }
    if (soundOn) UiServices::PlayButtonSound(sfxPress.get());
}

void UIButton::OnFingerUp() {
    Image* picture = avatar.get();
    if (!picture) return;
    picture->sprite = spriteNormal;
    CompletePictureTweens(picture);
    TweenPicture(picture, StartColor, pressedY, startScale);
}

void UIButton::ResetState() {
    Image* picture = avatar.get();
    if (!picture) return;
    // Cancelled first, or a running tween would overwrite the values set below.
    Tweens::Cancel(picture->gameObject());
    picture->sprite = spriteNormal;
    picture->color = StartColor;
    Transform* t = picture->transform();
    t->set_localPosition({t->localPosition().x, pressedY, 0});
    t->set_localScale(startScale);
}

}  // namespace game
