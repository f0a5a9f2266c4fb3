#pragma once
#include "game/flow/enums.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"

namespace game {

// The movement of a followed target over the last frame, turned into a texture shift along
// one axis: what both scrollers share.
struct TargetScroll {
    platform::Vector3 lastTargetPos;
    bool isFollowingTarget = false;
    platform::Vector3 targetGap;  // the target's movement in the last frame
    platform::Vector3 moveGap;    // the texture shift it gave

    void Begin(const platform::Transform& target);
    // The texture shift of this frame.
    platform::Vector2 Step(const platform::Transform& target, ScrollAxis axis, float moveRatio);
};

// Texture fraction per world unit of target movement for something `length` wide.
float ScrollRatio(float targetFollowRatio, float length);

}  // namespace game
