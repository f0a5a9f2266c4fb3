#pragma once
#include <optional>

#include "game/scenery/view_framing.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"

namespace game {

// The rig that carries the view: keeps its object at an offset from the followed target,
// looking at it, and settles on each new framing with a spring so that the view never jumps.
// Given the camera it carries, it also keeps a second subject in the view (pulling back when
// the two are far apart) and holds the view over the stage's ground, so that no screen is
// spent on the void around it.
class FollowCamera : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Follow;
    platform::Ref<platform::Transform> LookAt;
    platform::Ref<platform::Transform> AlsoShow;   // kept in view with Follow
    platform::Ref<platform::Camera> view;          // measured for framing; none: plain follow
    platform::Vector3 offset{0, -17.75f, -35.5f};  // world offset from the followed target
    float damping = 0.25f;     // seconds the view takes to settle on a new framing; 0 snaps
    float stageMargin = 1.5f;  // ground shown beyond the stage's edge
    float hudShare = 0.16f;    // top share of the screen under the HUD, left out of framing

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Follow", Follow);
        v("LookAt", LookAt);
        v("AlsoShow", AlsoShow);
        v("view", view);
        v("offset", offset);
        v("damping", damping);
        v("stageMargin", stageMargin);
        v("hudShare", hudShare);
    }

    // The ground rectangle the view stays over; none lets it go anywhere.
    void SetStageArea(std::optional<platform::Rect> area) { stageArea = area; }
    // The next frame puts the rig on its targets at once instead of settling there.
    void SnapNextFrame() { snap = true; }
    void LateUpdate() override;

private:
    Framing Goal(platform::Vector2 subject) const;

    std::optional<platform::Rect> stageArea;
    platform::Vector2 focus, focusSpeed;
    float zoom = 1, zoomSpeed = 0;
    bool snap = true;
};

// One step of a critically damped spring from `current` toward `target` that settles in about
// `smoothTime` seconds, carrying `speed` between steps; with smoothTime 0 it arrives at once.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt);

}  // namespace game
