#pragma once
#include "game/scenery/target_scroll.h"
#include "platform/core/component.h"
#include "platform/ui/raw_image.h"

namespace game {

// Scrolls a UI image's texture: at a constant rate, or in step with a target's movement for
// a parallax effect.
class ScrollingBg : public platform::Behaviour {
public:
    float moveSpeed = 128;  // texture fraction per frame without a target
    float texLength = 1280;
    float xOffset = 0;  // where the constant scroll starts again
    platform::Ref<platform::RawImage> bg;
    ScrollAxis scrollingDirection = ScrollAxis::Horizontal;
    platform::Ref<platform::Transform> target;
    float targetFollowRatio = 1;
    int NumTextures = 1;

    TargetScroll follow;
    float moveRatio = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("moveSpeed", moveSpeed);
        v("texLength", texLength);
        v("xOffset", xOffset);
        v("bg", bg);
        v("scrollingDirection", scrollingDirection);
        v("target", target);
        v("targetFollowRatio", targetFollowRatio);
        v("NumTextures", NumTextures);
    }

    void SetSpeedByTime(float s);
    void SetNumTextures(int num);

    void Start() override;
    void Update() override;
};

}  // namespace game
