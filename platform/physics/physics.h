#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/math/vector2.h"
#include "platform/physics/layer_mask.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's owning body, if any
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // The body's transform when the collider has a body, otherwise the collider's own.
    Transform* transform() const;
};

// Many rays from one origin that stay inside a region, such as a vision cone's fan: the
// colliders that meet the region are found once, and each ray is then tested against those
// alone, several times cheaper than a Raycast each. A ray sees exactly what Raycast would
// see; one that leaves the region, or is cast after something moved since Aim, is handed to
// Raycast.
class RayFan {
public:
    // Rays no longer than `radius`.
    void Aim(Vector3 origin, float radius, LayerMask layerMask);
    // Rays that end inside `region`, a box holding the origin.
    void Aim(Vector3 origin, const Bounds& region, LayerMask layerMask);
    Vector3 origin() const { return origin_; }
    bool Raycast(Vector3 direction, RaycastHit& hit, float maxDistance) const;

private:
    Vector3 origin_;
    Bounds region_;
    int mask_ = 0;
    uint64_t version_ = ~0ull;
    std::vector<uint32_t> near_;
};

// Scene queries and world settings. Height grows toward -Z, so gravity pulls toward +Z:
// the default is (0, 0, 9.81). Queries see triggers as well as solid colliders, only on
// active objects, and never a shape that contains the ray's origin. They see moves and edits
// made before the first query of each frame, each fixed step and after each physics step;
// SyncTransforms makes later changes in the same stretch visible.
class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    // What an unbounded ray is cut to.
    static constexpr float MaxRayDistance = 100000.0f;

    static Vector3 gravity();
    static void set_gravity(Vector3 g);
    // For the side-view ballistic helper: X horizontal, Y up.
    static Vector2 gravity2D();
    static void set_gravity2D(Vector2 g);

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = MaxRayDistance,
                        LayerMask layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MaxRayDistance,
                        LayerMask layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = MaxRayDistance,
                        LayerMask layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = MaxRayDistance,
                                              LayerMask layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = MaxRayDistance,
                                              LayerMask layerMask = DefaultRaycastLayers);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius,
                                                LayerMask layerMask = AllLayers);
    static void SyncTransforms();

    // The collision matrix: pairs of layers whose colliders never touch (nor trigger).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit l of the result is set when `layer` meets layer l.
    static int CollisionMaskOf(int layer);

    // Layer names and the collision matrix from a settings file (JSON). A missing or damaged
    // file is reported and leaves the built-in names with every pair colliding. Returns false
    // when the file could not be used.
    static bool LoadSettings(const std::string& path);
    // The settings file under the assets folder, loaded once (later calls do nothing).
    static void EnsureSettingsLoaded();
    static std::string DefaultSettingsPath();
    // Gravity back to its defaults and the settings file read again (a fresh world in tests).
    static void Reset();
};

}  // namespace platform
