#pragma once
#include <optional>
#include <vector>

#include "game/scenery/follow_camera.h"
#include "game/scenery/occluder_fade.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/rect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace game {

// Holds the scene's cameras: the main one that draws the stage (and casts the tap rays), the
// UI one, and the rig that follows and looks at the current target.
class CameraController : public platform::Behaviour {
public:
    static CameraController* Instance() { return instance.get(); }

    platform::Ref<platform::Transform> Tail;  // what FacingViewTransform objects face; optional
    platform::Ref<platform::Animator> anim;   // plays "Shake"
    platform::Ref<FollowCamera> virtualCam;
    platform::Ref<platform::Camera> CamMain;
    platform::Ref<platform::Camera> CamUI;
    platform::Ref<OccluderFade> occluderFade;  // optional

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Tail", Tail);
        v("anim", anim);
        v("virtualCam", virtualCam);
        v("CamMain", CamMain);
        v("CamUI", CamUI);
        v("occluderFade", occluderFade);
    }

    void Awake() override { instance = this; }

    // The rig follows and looks at t: at once for the first target, settling on later ones.
    // While it follows someone else, the player's character stays in the view too.
    void SetTarget(platform::Transform* t);
    // The player's character: kept in view whoever is followed, and never hidden by walls.
    void SetPlayer(platform::Transform* t);
    // Back to following the player's character (after an alarm).
    void ReturnToPlayer();
    // The ground the view stays over and the walls and props that may fade out of its way.
    void SetStage(std::optional<platform::Rect> ground,
                  const std::vector<platform::Renderer*>& occluders);
    // Plays the "Shake" state from its start.
    void Shake();

private:
    static inline platform::Ref<CameraController> instance;
    platform::Ref<platform::Transform> player;
};

}  // namespace game
