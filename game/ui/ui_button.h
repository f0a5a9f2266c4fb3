#pragma once
#include "game/ui/ui_base_interactive.h"
#include "platform/audio/audio_clip.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace game {

// A button whose picture dips, shrinks, darkens and swaps sprite while the finger is down,
// with a click sound on finger down.
class UIButton : public UIBaseInteractive {
public:
    platform::Ref<platform::Image> avatar;
    platform::Ref<platform::Sprite> spritePressed;
    bool soundOn = true;
    platform::Ref<platform::AudioClip> sfxPress;

    template <class V>
    void Fields(V& v) {
        UIBaseInteractive::Fields(v);
        v("avatar", avatar);
        v("spritePressed", spritePressed);
        v("soundOn", soundOn);
        v("sfxPress", sfxPress);
    }

    void Awake() override;
    void OnFingerDown();
    void OnFingerUp();
    // Puts the picture back at rest at once, wherever its tweens were.
    void ResetState();

    platform::Color StartColor;
    platform::Color pressedColor() const;

private:
    platform::Ref<platform::Sprite> spriteNormal;
    float pressedY = 0;
    platform::Vector3 startScale{1, 1, 1};
};

}  // namespace game
