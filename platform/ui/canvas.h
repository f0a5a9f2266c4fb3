#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/math/vector2.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr EnumEntry items[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}};
};

// The root of a UI tree. An overlay canvas covers the screen: its RectTransform is sized to
// the screen divided by the scale factor and its Transform scaled by it, so world units under
// it are screen pixels from the bottom-left corner. A world-space canvas keeps the rectangle
// and pose its scene gives it and is seen through worldCamera (the main camera when empty).
// A canvas inside another canvas only groups; the outermost one sorts and sizes.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top and is hit first
    Ref<Camera> worldCamera;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("worldCamera", worldCamera);
    }

    // From the CanvasScaler on the same object; 1 without one.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The camera a world-space canvas is seen through; null for an overlay.
    Camera* eventCamera() const;
    // The ray of a screen point in this canvas's world; false when a world-space canvas has
    // no camera.
    bool ScreenPointToRay(Vector2 screenPoint, Ray& ray) const;

    // Enabled root canvases, bottom first: world space below overlay, then by sorting order,
    // then by the order they were enabled.
    static std::vector<Canvas*> SortedRootCanvases();

    // Sizes overlay canvases to the screen and runs the layout groups; the event system calls
    // it each frame before hit-testing and drawing should call it before drawing.
    static void ForceUpdateCanvases();
    // Sizes this canvas when it is a root overlay.
    void UpdateOverlayRect();

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableOrder_ = 0;
};

}  // namespace platform
