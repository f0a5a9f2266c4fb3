/*
 * Turns a target's movement between calls into a texture shift; Begin must set the reference
 * position before the first Step.
 */
#include "game/scenery/target_scroll.h"

#include "game/flow/global_controller.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

float ScrollRatio(float targetFollowRatio, float length) {
    // With ratio 1, length 1280, a resolution 1280 wide and a screen size of 10, one unit gives
    // 0.1.
    return targetFollowRatio * (length / GlobalController::ScreenResolution.x) /
           GlobalController::ScreenSize().x;
}

void TargetScroll::Begin(const platform::Transform& target) {
    lastTargetPos = target.position();
    isFollowingTarget = true;
}

Vector2 TargetScroll::Step(const platform::Transform& target, ScrollAxis axis, float moveRatio) {
    targetGap = target.position() - lastTargetPos;
    moveGap = axis == ScrollAxis::Vertical ? Vector3(0, targetGap.y * moveRatio, 0)
                                           : Vector3(targetGap.x * moveRatio, 0, 0);
    // Stored after the gap is taken, or the gap would be zero.
    lastTargetPos = target.position();
    return {moveGap.x, moveGap.y};
}

}  // namespace game
