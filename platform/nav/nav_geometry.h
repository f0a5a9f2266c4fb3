#pragma once
#include <vector>

#include "platform/math/matrix4x4.h"

namespace platform {

// A solid that blocks the floor: its convex outline on the ground and the heights it spans.
struct NavObstacle {
    std::vector<Vector2> outline;
    float minZ = 0, maxZ = 0;  // world Z; height grows toward -Z, so minZ is the top
};

// World-space input of a navigation mesh build: walkable floor triangles and blocking solids.
class NavGeometry {
public:
    std::vector<Vector3> floorTriangles;  // three corners per triangle, any winding
    std::vector<NavObstacle> obstacles;

    void AddFloorTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A box in its own frame (centre and size) placed in the world by localToWorld.
    void AddFloorBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size);
    void AddObstacleBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size);
    // A capsule between two centres; a sphere when they meet. An upright cylinder has the
    // outline of the upright capsule of the same height.
    void AddObstacleCapsule(Vector3 a, Vector3 b, float radius);
    // The convex hull of the points, seen from above.
    void AddObstacle(const std::vector<Vector3>& points);
};

// Recast works Y-up. World (x, y, z) with height toward -Z is (x, -z, y) there: a proper
// rotation, so handedness and triangle winding survive the trip.
inline void ToRecast(Vector3 w, float* r) {
    r[0] = w.x;
    r[1] = -w.z;
    r[2] = w.y;
}
inline Vector3 FromRecast(const float* r) {
    return {r[0], r[2], -r[1]};
}

}  // namespace platform
