/*
 * Gives DebugDraw three sources of lines, each a callback registered under a name, and takes them
 * away by the same names. The callbacks hold no state between calls: each reads the live
 * colliders, the attached navigation mesh or the crowd's agents anew. Colours tell triggers from
 * solid colliders, and mesh edges from agent paths.
 */
#include "app/debug_view.h"

#include <DetourNavMeshQuery.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/debug_draw.h"

namespace app {

namespace {

using platform::Color;
using platform::DebugDraw;
using platform::Vector3;

const Color kSolid{0.3f, 1.0f, 0.3f, 1};
const Color kTrigger{1.0f, 0.8f, 0.2f, 1};
const Color kNavEdge{0.2f, 0.7f, 1.0f, 0.8f};
const Color kPath{1.0f, 0.3f, 1.0f, 1};

void AddColliders() {
    for (platform::Collider* c : platform::FindObjectsOfType<platform::Collider>()) {
        if (!c->enabled()) continue;
        Color color = c->isTrigger ? kTrigger : kSolid;
        const platform::Transform* t = c->transform();
        if (auto* box = dynamic_cast<platform::BoxCollider*>(c)) {
            DebugDraw::WireBox(t->localToWorldMatrix(), platform::Bounds(box->center, box->size),
                               color);
        } else if (auto* sphere = dynamic_cast<platform::SphereCollider*>(c)) {
            // The radius is already in world units, so only the centre goes through the transform.
            DebugDraw::WireSphere(t->TransformPoint(sphere->center), sphere->worldRadius(), color);
        } else if (auto* capsule = dynamic_cast<platform::CapsuleCollider*>(c)) {
            Vector3 a, b;
            float r = 0;
            capsule->WorldSegment(a, b, r);
            // The height runs from tip to tip, one radius beyond each end of the segment: ends 1
            // apart with r 0.5 give 2.
            DebugDraw::WireCapsule((a + b) * 0.5f, b - a, r, Vector3::Distance(a, b) + 2 * r,
                                   color);
        } else {
            // Any other collider type is shown by its bounds, as a box without rotation.
            platform::Bounds bounds = c->bounds();
            DebugDraw::WireBox(bounds.center, bounds.size(), platform::Quaternion::identity(),
                               color);
        }
    }
}

void AddNavMesh() {
    if (!platform::NavMesh::hasData() || !platform::NavMesh::query()) return;
    const dtNavMesh* mesh = platform::NavMesh::query()->getAttachedNavMesh();
    if (!mesh) return;
    std::vector<Vector3> outline;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // getMaxTiles counts slots, and an empty slot has no header to read polyCount from.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            outline.clear();
            // Tile vertices lie in a flat float array, three to a vertex, so vertex 5 starts at
            // float 15.
            for (int v = 0; v < poly.vertCount; ++v)
                outline.push_back(platform::FromRecast(&tile->verts[poly.verts[v] * 3]));
            DebugDraw::Polyline(outline, kNavEdge, true);
        }
    }
}

void AddAgentPaths() {
    std::vector<Vector3> corners;
    // The crowd lists the enabled agents already; no need to search the scenes each frame.
    for (platform::NavMeshAgent* agent : platform::NavCrowd::agents()) {
        if (!agent->isOnNavMesh()) continue;
        Vector3 at = agent->transform()->position();
        DebugDraw::WireSphere(at, agent->radius, kPath);
        if (!agent->hasPath()) continue;
        corners.clear();
        // The path is worked out anew from where the agent stands; if that fails, only the sphere
        // shows.
        if (platform::NavMesh::CalculatePath(at, agent->destination(), corners))
            DebugDraw::Polyline(corners, kPath);
    }
}

}  // namespace

void InstallDebugView() {
    DebugDraw::AddSource("colliders", AddColliders);
    DebugDraw::AddSource("navmesh", AddNavMesh);
    DebugDraw::AddSource("agent paths", AddAgentPaths);
}

void RemoveDebugView() {
    // These names must match the ones InstallDebugView registers. DisplayLoop::Close can run
    // twice, so they may already be gone.
    for (const char* name : {"colliders", "navmesh", "agent paths"}) DebugDraw::RemoveSource(name);
}

}  // namespace app
