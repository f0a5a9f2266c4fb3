#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"

namespace platform {

class Camera;
class Mesh;
class Material;
class ShaderProgram;

// The render system. Install() hooks it into the engine's Render phase: every frame it
// advances particles and trails (headless too) and, when a display is open, draws each
// enabled camera in depth order into the frame target (Screen size): shadow map, opaque pass,
// transparent pass back to front, debug lines, then the overlays (the UI draws there), and
// shows the frame in the window. A window whose drawable is the surface's size is drawn into
// directly, with nothing to copy when the frame is shown.
class Graphics {
public:
    // drawEveryFrame false: only simulate, and draw just the frames a capture asks for
    // (screenshots of a headless run).
    static void Install(bool drawEveryFrame = true);
    static void Uninstall();

    // The per-frame steps, callable on their own (tests, benchmarks).
    static void Simulate(float dt);
    static void Render();

    // Draws the current state and writes it as a PNG of Screen::width × Screen::height.
    static bool CaptureFrame(const std::string& path);
    // Captures the first frame whose unscaled time has reached `seconds` (a paused game can be
    // pictured), as the render system
    // draws it (so lines and overlays added during that frame are in it), then calls done with
    // whether the file was written. One pending capture at a time; a new one replaces it.
    static void CaptureAt(std::string path, double seconds, std::function<void(bool ok)> done);
    // The last frame drawn into the frame target (offscreen, or a capture), top row first,
    // RGBA; empty without a display.
    static std::vector<uint8_t> ReadFrame();
    // One pixel of that frame, from the bottom-left corner as screen points are.
    static Color ReadPixel(int x, int y);

    // Extra drawing after the 3D passes and the debug lines, into the frame target, in
    // increasing order (the UI's canvases draw here). The depth buffer still holds the last
    // camera's scene, so world-space drawing can be hidden by it; drawing meant to cover the
    // scene clears it first. The callback gets the frame size in pixels; it may change any GL
    // state (the renderer forgets its cached state afterwards).
    static void AddOverlay(std::string name, int order, std::function<void(int w, int h)> draw);
    static void RemoveOverlay(const std::string& name);

    // Shared helpers for other drawing code (the UI): draws one mesh sub-mesh with a
    // material under a view-projection matrix. GL only.
    static void DrawMesh(const Mesh& mesh, int subMesh, const Material& material,
                         const Matrix4x4& model, const Matrix4x4& viewProjection);

    // Count of draw calls in the last frame (benchmarks).
    static int drawCalls();
    // Wall time the render system spent drawing and presenting the last frame (frame reports).
    static double lastRenderSeconds();
};

}  // namespace platform
