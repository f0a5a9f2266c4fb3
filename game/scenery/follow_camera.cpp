/*
 * Moves the camera rig after the frame's updates. `Goal` picks a focus point and a zoom,
 * `SmoothDamp` eases the stored focus and zoom toward them, and the rig is placed at the zoomed
 * offset and turned to its aim. The speeds persist between frames, so a new goal bends the motion
 * instead of restarting it.
 */
#include "game/scenery/follow_camera.h"

#include "platform/core/time.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    if (smoothTime <= 0 || dt <= 0) {
        if (smoothTime <= 0) speed = 0;
        return smoothTime <= 0 ? target : current;
    }
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float gap = current - target;
    const float pull = (speed + omega * gap) * dt;
    speed = (speed - omega * pull) * decay;
    return target + (gap + pull) * decay;
}

Framing FollowCamera::Goal(Vector2 subject) const {
    std::optional<ViewFootprint> footprint;
    if (view) footprint = MeasureFootprint(*view, zoom, hudShare);
    if (!footprint) return {subject, 1};
    std::optional<Vector2> also;
    if (AlsoShow && AlsoShow.get() != Follow.get())
        also = Vector2(AlsoShow->position().x, AlsoShow->position().y);
    return FrameView(subject, also, *footprint, stageArea, stageMargin);
}

void FollowCamera::LateUpdate() {
    platform::Transform* self = transform();
    // With nothing to follow the rig only turns in place, and a pending snap waits.
    if (!Follow) {
        if (LookAt) {
            Vector3 look = LookAt->position() - self->position();
            if (look.sqrMagnitude() > 1e-8f)
                self->set_rotation(platform::Quaternion::LookRotation(look));
        }
        return;
    }
    const Vector3 followed = Follow->position();
    const Framing goal = Goal({followed.x, followed.y});
    if (snap) {
        focus = goal.focus;
        zoom = goal.zoom;
        focusSpeed = {};
        zoomSpeed = 0;
        snap = false;
    } else {
        const float dt = platform::Time::deltaTime();
        focus.x = SmoothDamp(focus.x, goal.focus.x, focusSpeed.x, damping, dt);
        focus.y = SmoothDamp(focus.y, goal.focus.y, focusSpeed.y, damping, dt);
        zoom = SmoothDamp(zoom, goal.zoom, zoomSpeed, damping, dt);
    }
    const Vector3 centre{focus.x, focus.y, followed.z};
    // Zoom scales the whole offset, so the rig backs off along the same line: 1.2 turns the
    // default into (0, -21.3, -42.6).
    self->set_position(centre + offset * zoom);
    // The look-at target moves with the framing, so the view keeps its angle.
    const Vector3 aim = LookAt ? LookAt->position() + (centre - followed) : centre;
    const Vector3 look = aim - self->position();
    if (look.sqrMagnitude() > 1e-8f) self->set_rotation(platform::Quaternion::LookRotation(look));
}

}  // namespace game
