/*
 * Sorts the solid colliders under the surface's object into floors and obstacles by layer,
 * describes each in world space and hands the result to NavMesh::Build. The built mesh is shared
 * through NavMesh, so the surface keeps the version number of its own build and uses it on
 * destruction to tell whether the current mesh is still its own.
 */
#include "platform/nav/nav_mesh_surface.h"

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

namespace {

constexpr const char* kFloorLayer = "Ground";
constexpr const char* kObstacleLayer = "Obstacle";

void AddObstacle(NavGeometry& g, const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        g.AddObstacleBox(c.transform()->localToWorldMatrix(), box->center, box->size);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere goes in as a capsule whose two ends coincide.
        Vector3 at = c.transform()->TransformPoint(sphere->center);
        g.AddObstacleCapsule(at, at, sphere->worldRadius());
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vector3 a, b;
        float r = 0;
        capsule->WorldSegment(a, b, r);
        g.AddObstacleCapsule(a, b, r);
    } else {
        // bounds() is already in world space, hence the identity matrix; a rotated shape blocks
        // its whole axis-aligned box.
        Bounds b = c.bounds();
        g.AddObstacleBox(Matrix4x4(1.0f), b.center, b.size());
    }
}

void AddFloor(NavGeometry& g, const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        g.AddFloorBox(c.transform()->localToWorldMatrix(), box->center, box->size);
        return;
    }
    // Round floors are not a thing on these stages; their box will do.
    Bounds b = c.bounds();
    g.AddFloorBox(Matrix4x4(1.0f), b.center, b.size());
}

}  // namespace

NavGeometry NavMeshSurface::CollectGeometry(bool includeInactive) const {
    NavGeometry g;
    const int floor = Layers::NameToLayer(kFloorLayer);
    const int obstacle = Layers::NameToLayer(kObstacleLayer);
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(includeInactive)) {
        if (!c->enabled() || c->isTrigger) continue;
        int layer = c->gameObject()->layer;
        // A Rigidbody keeps a collider out of the floors but not out of the obstacles.
        if (layer == obstacle)
            AddObstacle(g, *c);
        else if (layer == floor && !c->attachedRigidbody())
            AddFloor(g, *c);
    }
    return g;
}

bool NavMeshSurface::CheckBuildable(std::string& error) const {
    return NavMeshBuilder::Check(CollectGeometry(true), settings, error);
}

bool NavMeshSurface::BuildNavMesh() {
    NavGeometry g = CollectGeometry();
    if (!NavMesh::Build(g, settings)) {
        Debug::LogError("NavMeshSurface: " + gameObject()->name + " has no navigation mesh");
        // Forgetting the version keeps OnDestroy from clearing a mesh this surface did not build.
        builtVersion_ = 0;
        return false;
    }
    builtVersion_ = NavMesh::version();
    return true;
}

void NavMeshSurface::OnEnable() {
    BuildNavMesh();
}

void NavMeshSurface::OnDestroy() {
    // If this surface built version 3 and another build has since made 4, the numbers differ and
    // the newer mesh stays.
    if (builtVersion_ != 0 && builtVersion_ == NavMesh::version()) NavMesh::Clear();
    builtVersion_ = 0;
}

}  // namespace platform
