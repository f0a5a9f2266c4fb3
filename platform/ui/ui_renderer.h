#pragma once
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class Canvas;
class Texture2D;

// Triangles over one texture inside one clip rectangle: one draw call.
struct UiBatch {
    Texture2D* texture = nullptr;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    int firstIndex = 0;
    int indexCount = 0;
};

// One root canvas ready to draw: world-space vertices (screen pixels on an overlay) with the
// groups' alpha applied, in drawing order.
struct UiCanvasMesh {
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  // a world-space canvas's camera; null on an overlay
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    std::vector<UiBatch> batches;
    int graphics = 0;  // graphics that put triangles in
};

// Draws the canvases into the frame after the 3D passes, world-space canvases (through their
// cameras, against the scene's depth when theirs was the last camera drawn) below the
// overlays. Graphics in a fully transparent group, or clipped away by their masks, cost
// nothing. Building works headless; only Draw needs GL.
class UiRenderer {
public:
    // Hooks the drawing into the render system's overlays.
    static void Install();
    static void Uninstall();

    // Every enabled root canvas, bottom first, after sizing and layout.
    static void Build(std::vector<UiCanvasMesh>& out);
    static void Build(Canvas& canvas, UiCanvasMesh& out);
    // Builds and draws into the bound frame target of that size. GL only.
    static void Draw(int width, int height);
    // Draw calls of the last Draw.
    static int drawCalls();
};

}  // namespace platform
