#pragma once
#include <vector>

namespace platform {

class Camera;

// Sends OnBecameVisible and OnBecameInvisible. Once a frame, after drawing, every enabled
// renderer is tested (its world bounds against each camera's frustum, on the camera's culling
// layers); when it comes into the view of any of them, or leaves the last, every behaviour on
// its object hears it. Disabling or deactivating a renderer drops its visibility silently, so
// enabling it again in view sends OnBecameVisible again.
class RendererVisibility {
public:
    // The cameras that looked this frame: those drawn, or the main camera when none was (a
    // headless run), so tests and headless runs hear the same messages a drawn frame sends.
    static void Update(const std::vector<Camera*>& cameras);
};

}  // namespace platform
