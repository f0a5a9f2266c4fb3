#pragma once
#include <functional>

#include "game/path/complex_path.h"
#include "game/path/curved_line_renderer.h"
#include "game/path/draw_depth.h"
#include "platform/core/component.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"

namespace game {

class PathMaker;

// Turns the first finger's movement over the ground into the points of a drawn line. The pen
// drives it once per physics step while the finger holds the pen; a point is committed only
// when it is both `smoothFactor` seconds and `minimumGap` units from the last one, and in
// between the line's tail follows the finger. Releasing the pen hands the route over.
class CurveLineDrawer : public platform::Behaviour {
public:
    platform::Ref<CurvedLineRenderer> curveLineRenderer;
    platform::Ref<platform::Camera> drawCamera;  // the main camera when unset
    float smoothFactor = 0.1f;                   // seconds between committed points, at least
    float minimumGap = 0.1f;                     // world units between committed points, at least
    platform::Ref<PathMaker> pathMaker;
    // The owner's receiver of the finished route.
    std::function<void(const ComplexPath&)> OnFinishDrawing;

    // Never reset, so a new line's first commit is measured from the previous line's last.
    float lastUpdateTime = 0;
    platform::Vector3 lastSavedPoint;
    platform::Vector3 hitPoint;
    platform::Ray ray;
    float enter = 0;
    platform::Plane plane;
    bool isNewPoint = false;
    bool isAbleToDraw = false;
    platform::Vector3 startPos;
    bool IsDrawing = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("curveLineRenderer", curveLineRenderer);
        v("drawCamera", drawCamera);
        v("smoothFactor", smoothFactor);
        v("minimumGap", minimumGap);
        v("pathMaker", pathMaker);
    }

    void OnEnable() override;

    // Starts a route at `startPos`: the pen waits there.
    void SetUp(platform::Vector3 startPos);
    void SetDrawValid(bool isValid) { isAbleToDraw = isValid; }
    // One capture step of the first finger.
    void UpdateDraw();
    // Hands the route over, when the stage is idle and a line was drawn.
    void FinishDrawing();
    void ClearAll();
    // The camera whose screen rays are cast.
    platform::Camera* DrawCamera() const;

private:
    bool planeSet = false;
};

}  // namespace game
