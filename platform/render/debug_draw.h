#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"

union SDL_Event;

namespace platform {

class ShaderProgram;

// Lines drawn over the 3D scene for one frame: the debug view (colliders, navigation mesh,
// agents' paths) and anything else that wants to show its geometry. Lines added while the view
// is off are dropped, so callers need not check.
class DebugDraw {
public:
    static inline bool enabled = false;

    static void Line(Vector3 a, Vector3 b, Color color);
    static void Polyline(const std::vector<Vector3>& points, Color color, bool closed = false);
    // A box of that size around center, turned by rotation.
    static void WireBox(Vector3 center, Vector3 size, const Quaternion& rotation, Color color);
    static void WireBox(const Matrix4x4& localToWorld, const Bounds& local, Color color);
    // Three circles, one per axis plane.
    static void WireSphere(Vector3 center, float radius, Color color);
    // Two end spheres' outlines joined by lines, along `axis` (unit) with total height.
    static void WireCapsule(Vector3 center, Vector3 axis, float radius, float height, Color color);

    // Sources add their lines each frame the view is on (physics colliders, navigation).
    static void AddSource(std::string name, std::function<void()> addLines);
    static void RemoveSource(const std::string& name);
    // F1 toggles the view.
    static void HandleEvent(const SDL_Event& e);

    // The render system's part: draws and forgets the frame's lines.
    static void Flush(ShaderProgram& unlit, const Matrix4x4& viewProjection);
    static void Clear();
    static size_t lineCount();
};

}  // namespace platform
