#pragma once
#include "game/ui/ui_base_interactive.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace game {

// A two-state switch that shows one of two sprites; every click flips it.
class UIToggleSpriteSwap : public UIBaseInteractive {
public:
    platform::Ref<platform::Image> avatar;
    platform::Ref<platform::Sprite> spriteOn;
    platform::Ref<platform::Sprite> spriteOff;
    UIBoolEvent OnValueChange;

    template <class V>
    void Fields(V& v) {
        UIBaseInteractive::Fields(v);
        v("avatar", avatar);
        v("spriteOn", spriteOn);
        v("spriteOff", spriteOff);
        v("isOn", isOn);
        v("OnValueChange", OnValueChange);
    }

    bool IsOn() const { return isOn; }
    // Shows the state's sprite; sends no event.
    void set_IsOn(bool value);
    // Flips the state; sends no event.
    void Toggle() { set_IsOn(!isOn); }

    void Awake() override;
    void OnPointerClick(platform::PointerEventData& eventData) override;
    void OnFingerDown();
    void OnFingerUp();

private:
    void ShowSprite();
    bool isOn = true;
    float pressedY = 0;
};

}  // namespace game
