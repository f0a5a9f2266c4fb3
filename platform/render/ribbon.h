#pragma once
#include <vector>

#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

enum class LineTextureMode { Stretch, Tile };
template <>
struct EnumNames<LineTextureMode> {
    static constexpr EnumEntry items[] = {{"Stretch", 0}, {"Tile", 1}};
};

struct RibbonPoint {
    Vector3 position;  // world
    float width = 1;
    Color color = Color::white();
};

// Fills `mesh` with a strip through the points that faces the camera: u runs along the strip
// (0 to 1 when stretched, world units when tiled), v across it. Fewer than two points, or a
// strip of zero length, leave the mesh empty.
void BuildRibbon(const std::vector<RibbonPoint>& points, LineTextureMode mode,
                 const DrawContext& ctx, Mesh& mesh);

}  // namespace platform
