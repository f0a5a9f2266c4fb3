/*
 * Turns a line of points into a flat band of triangles, placing two vertices per point, half the
 * width to either side and square to the view direction. A first pass measures the length, which
 * the second needs to spread the texture.
 */
#include "platform/render/ribbon.h"

namespace platform {

void BuildRibbon(const std::vector<RibbonPoint>& points, LineTextureMode mode,
                 const DrawContext& ctx, Mesh& mesh) {
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> tris;
    size_t n = points.size();
    float total = 0;
    for (size_t i = 1; i < n; ++i)
        total += Vector3::Distance(points[i - 1].position, points[i].position);
    // The length test also guards the division by total below.
    if (n < 2 || total <= 1e-6f) {
        mesh.Clear();
        return;
    }
    float along = 0;
    Vector3 lastSide{1, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& p = points[i];
        if (i > 0) along += Vector3::Distance(points[i - 1].position, p.position);
        // The tangent averages the two neighbouring segments so joints stay closed.
        Vector3 prev = points[i > 0 ? i - 1 : i].position;
        Vector3 next = points[i + 1 < n ? i + 1 : i].position;
        // The cross product is zero where the line runs straight at the camera or both neighbours
        // coincide; the previous side, or the x axis at the start, then stands in so the band
        // keeps its width.
        Vector3 side = Vector3::Cross(next - prev, ctx.ToCamera(p.position)).normalized();
        if (side == Vector3::zero()) side = lastSide;
        lastSide = side;
        float u = mode == LineTextureMode::Stretch ? along / total : along;
        verts.push_back(p.position - side * (p.width * 0.5f));
        verts.push_back(p.position + side * (p.width * 0.5f));
        uvs.push_back({u, 0});
        uvs.push_back({u, 1});
        colors.push_back(p.color);
        colors.push_back(p.color);
        if (i > 0) {
            // For i = 1, a is 0 and the triangles are 0, 1, 3 and 0, 3, 2.
            int a = static_cast<int>(i * 2) - 2;
            tris.insert(tris.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.Clear();
    mesh.SetVertices(std::move(verts));
    mesh.SetUVs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetNormals(std::vector<Vector3>(mesh.vertices().size(), Vector3::back()));
    mesh.SetTriangles(std::move(tris));
}

}  // namespace platform
