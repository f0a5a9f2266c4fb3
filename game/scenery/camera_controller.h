#pragma once
#include "game/scenery/follow_camera.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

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

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Tail", Tail);
        v("anim", anim);
        v("virtualCam", virtualCam);
        v("CamMain", CamMain);
        v("CamUI", CamUI);
    }

    void Awake() override { instance = this; }

    // The rig follows and looks at t: at once for the first target, gliding to later ones.
    void SetTarget(platform::Transform* t);
    // Plays the "Shake" state from its start.
    void Shake();

private:
    static inline platform::Ref<CameraController> instance;
};

}  // namespace game
