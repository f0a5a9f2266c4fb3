#pragma once
#include "platform/core/time.h"
#include "platform/math/vector3.h"

namespace game {

// The rule of every drawing tool: a point is laid down only once it is both `smoothFactor`
// seconds and `minimumGap` units past the last one laid. Records the point when it is.
inline bool CommitIfDue(platform::Vector3 point, float smoothFactor, float minimumGap,
                        float& lastUpdateTime, platform::Vector3& lastSavedPoint) {
    const float now = platform::Time::time();
    if (now < lastUpdateTime + smoothFactor ||
        platform::Vector3::Distance(point, lastSavedPoint) < minimumGap)
        return false;
    lastUpdateTime = now;
    lastSavedPoint = point;
    return true;
}

}  // namespace game
