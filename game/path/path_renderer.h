#pragma once
#include <memory>
#include <vector>

#include "platform/bezier/bezier_path.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/geometry.h"
#include "platform/render/camera.h"

namespace game {

// A desktop authoring tool: holding the mouse button draws a Bezier path over the ground,
// starting at `startPoint`. The last anchor follows the pointer; an anchor is laid down when
// the pointer is `smoothFactor` seconds and `minimumGap` units past the last one laid.
class PathRenderer : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> startPoint;
    platform::Ref<platform::Camera> drawCamera;  // the main camera when unset
    float pointerOffset = 0;                     // added to every hit point's Z
    float smoothFactor = 0.1f;
    float minimumGap = 0.1f;
    bool autoUpdate = true;  // rebuild the curve at every change of the anchors

    float lastUpdateTime = 0;
    platform::Vector3 lastSavedPoint;
    platform::Vector3 hitPoint;
    platform::Ray ray;
    float enter = 0;
    platform::Plane plane;
    bool isNewPoint = false;
    bool isDrawing = false;
    int PathNodesCount = 0;  // anchors when the live one was added

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("startPoint", startPoint);
        v("drawCamera", drawCamera);
        v("pointerOffset", pointerOffset);
        v("smoothFactor", smoothFactor);
        v("minimumGap", minimumGap);
        v("autoUpdate", autoUpdate);
    }

    // The path's anchors, the last one live while drawing, and the curve through them.
    const std::vector<platform::Vector3>& anchors() const { return anchors_; }
    const platform::BezierPath& bezierPath() const { return bezierPath_; }

    // Back to the shortest path: two anchors.
    void ResetPath();

    void OnEnable() override;
    void Update() override;

private:
    void SetAnchor(size_t index, platform::Vector3 p);
    void NotifyPathModified();
    std::vector<platform::Vector3> anchors_;
    platform::BezierPath bezierPath_{std::vector<platform::Vector3>{}};
    bool planeSet = false;
};

}  // namespace game
