#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix4x4.h"

namespace platform {

// Looks along its object's +Z with +Y up. Screen points are pixels from the bottom-left corner;
// their z is the depth in front of the camera in world units.
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // cameras draw in increasing depth
    int cullingMask = -1;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
        v("cullingMask", cullingMask);
    }

    // The enabled camera tagged "MainCamera", else none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    // Whether objects of the layer are drawn by this camera (its cullingMask).
    bool SeesLayer(int layer) const { return (cullingMask & (1 << (layer & 31))) != 0; }

    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;  // GL view: the camera looks down its −Z

    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
