/*
 * Shifts the image's uvRect each frame, by moveSpeed when there is no target, otherwise by the
 * target's movement along one axis.
 */
#include "game/scenery/scrolling_bg.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::Vector2;

void ScrollingBg::SetSpeedByTime(float s) {
    // With s 128, texLength 1280 and a fixed step of 0.02 this gives 0.002. A texLength measured
    // later by Start does not update it.
    moveSpeed = platform::Time::fixedDeltaTime() * (s / texLength);
}

void ScrollingBg::SetNumTextures(int num) {
    NumTextures = num;
    xOffset = 1.0f / static_cast<float>(num);
}

void ScrollingBg::Start() {
    if (bg)
        if (auto* rect = bg->GetComponent<platform::RectTransform>())
            texLength = scrollingDirection == ScrollAxis::Vertical ? rect->rect().height
                                                                   : rect->rect().width;
    // Following needs the target set by now, since only Begin enables it.
    if (target) follow.Begin(*target);
    moveRatio = ScrollRatio(targetFollowRatio, texLength);
}

void ScrollingBg::Update() {
    if (!bg) return;
    platform::Rect& r = bg->uvRect;
    if (!target) {
        r.x += moveSpeed;
        if (r.x >= 1) r.x = xOffset - r.x - 1;
    } else if (follow.isFollowingTarget) {
        Vector2 shift = follow.Step(*target, scrollingDirection, moveRatio);
        r.x += shift.x;
        r.y += shift.y;
    }
}

}  // namespace game
