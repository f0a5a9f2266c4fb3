#pragma once
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/particle_system.h"

namespace game {

class CurveLineDrawer;

// The pen of a drawn route: the finger presses it and drags it over the ground. Drawing counts
// only once the pen has left the "Start" zone; the pen stops driving the drawer at the "Goal"
// zone, and the route is handed over when the finger lets go of it, or when it leaves the
// ground.
class PathMaker : public platform::Behaviour {
public:
    platform::Ref<platform::ParticleSystem> eDraw;  // played for each new tail point
    platform::LayerMask groundBorderLayer;          // what counts as ground under the pen
    platform::Ref<platform::GameObject> indicator;  // the start marker
    platform::Ref<platform::GameObject> knife;      // hidden on release

    platform::Ref<CurveLineDrawer> lineDrawer;
    bool isDrawFinished = false;
    bool isDrawStarted = false;
    bool isDrag = false;
    platform::Vector3 lastUpdatePos;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("eDraw", eDraw);
        v("groundBorderLayer", groundBorderLayer);
        v("indicator", indicator);
        v("knife", knife);
    }

    void SetUp(CurveLineDrawer* drawer, platform::Vector3 startPos);
    // Follows the finger while held; leaving the ground releases the pen.
    void UpdatePos(platform::Vector3 pos);
    void FinishDrawing();
    void ShowDrawEffect();
    void OnPress();
    // The primary finger pressed the pen: it holds the pen until it lets go. On a stage the
    // in-game screen's touch surface hands the press over; a pen on its own takes it itself.
    void Press();
    void OnRelease();
    // Whether a screen ray through `screenPoint` meets one of the pen's colliders first.
    bool IsUnder(platform::Vector3 screenPoint) const;

    void Update() override;  // the pressing finger letting go (and, off a stage, its press)
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    bool pressedByPointer = false;
};

}  // namespace game
