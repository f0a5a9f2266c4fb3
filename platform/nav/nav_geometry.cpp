/*
 * Turns boxes, capsules and loose points into the floor triangles and obstacle outlines of a mesh
 * build. Floors pass through AddFloorTriangle, which settles their winding, and solids end in
 * AddObstacle, which splits the points into a ground outline and a height range. Calls only
 * append, so shapes add up.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

namespace {

// Size is the full extent, halved here before the matrix applies. Corner 5 (binary 101) of a (2,
// 4, 6) box at the origin is (1, -2, 3).
std::array<Vector3, 8> BoxCorners(const Matrix4x4& m, Vector3 center, Vector3 size) {
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) {
        Vector3 sign{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        c[static_cast<size_t>(i)] = MultiplyPoint(m, center + Vector3::Scale(size, sign));
    }
    return c;
}

// Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. Zero means they lie on one line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise, collinear points dropped.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    // Room for both chains before the popped and repeated points are gone.
    std::vector<Vector2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross2(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain runs back from right to left; t stops it from popping points of the finished
    // lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross2(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    // The last point repeats the first. Points all on one line therefore leave two, too few for an
    // outline.
    h.resize(k - 1);
    return h;
}

}  // namespace

// Swapping two corners reverses the normal: (0,0,0), (1,0,0), (0,1,0) has cross z = 1, so the last
// two change places. A vertical triangle has z = 0 and keeps its order.
void NavGeometry::AddFloorTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // A floor is walked from above whatever way it was wound; up is -Z.
    if (Vector3::Cross(b - a, c - a).z > 0) std::swap(b, c);
    floorTriangles.insert(floorTriangles.end(), {a, b, c});
}

void NavGeometry::AddFloorBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size) {
    auto c = BoxCorners(localToWorld, center, size);
    // Each face as two triangles over its four corners; a corner's bit k is its sign on axis k.
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        AddFloorTriangle(c[f[0]], c[f[1]], c[f[2]]);
        AddFloorTriangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

void NavGeometry::AddObstacleBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size) {
    auto c = BoxCorners(localToWorld, center, size);
    AddObstacle({c.begin(), c.end()});
}

void NavGeometry::AddObstacleCapsule(Vector3 a, Vector3 b, float radius) {
    // Points on a polygon that encloses each end circle, so the outline never cuts inside it.
    constexpr int sides = 16;
    // Edge midpoints lie nearer the centre than corners do, by cos(pi / 16). Radius 1 becomes
    // about 1.02, which puts the midpoints on the circle.
    float r = radius / std::cos(Mathf::PI / sides);
    std::vector<Vector3> points;
    for (Vector3 end : {a, b})
        for (int i = 0; i < sides; ++i) {
            float t = 2 * Mathf::PI * static_cast<float>(i) / sides;
            for (float dz : {-radius, radius})
                points.push_back(end + Vector3{r * std::cos(t), r * std::sin(t), dz});
        }
    AddObstacle(points);
}

void NavGeometry::AddObstacle(const std::vector<Vector3>& points) {
    // The height range starts from points[0], so there must be one.
    if (points.empty()) return;
    NavObstacle o;
    std::vector<Vector2> ground;
    o.minZ = o.maxZ = points[0].z;
    for (Vector3 p : points) {
        ground.push_back({p.x, p.y});
        o.minZ = std::min(o.minZ, p.z);
        o.maxZ = std::max(o.maxZ, p.z);
    }
    o.outline = ConvexHull(std::move(ground));
    // A shape with no area seen from above, such as an upright flat sheet, is dropped silently.
    if (o.outline.size() >= 3) obstacles.push_back(std::move(o));
}

}  // namespace platform
