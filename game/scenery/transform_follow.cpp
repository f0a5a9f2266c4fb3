/*
 * Takes the chosen coordinates from the target and keeps the object's own for the rest; without a
 * target the object stays put.
 */
#include "game/scenery/transform_follow.h"

#include "platform/core/transform.h"

namespace game {

using platform::Vector3;

Vector3 FollowedPosition(FollowAxis axis, Vector3 p, Vector3 q) {
    switch (axis) {
        case FollowAxis::All:
            return q;
        case FollowAxis::X:
            return {q.x, p.y, p.z};
        case FollowAxis::Y:
            return {p.x, q.y, p.z};
        case FollowAxis::Z:
            return {p.x, p.y, q.z};
        case FollowAxis::XY:
            return {q.x, q.y, p.z};
        case FollowAxis::XZ:
            // For p (1, 2, 3) and q (7, 8, 9) this gives (7, 2, 9).
            return {q.x, p.y, q.z};
        case FollowAxis::YZ:
            return {p.x, q.y, q.z};
    }
    // Reached only by a value that matches no case above.
    return p;
}

void TransformFollow::Update() {
    if (!target) return;
    transform()->set_position(
        FollowedPosition(followAxis, transform()->position(), target->position()));
}

}  // namespace game
