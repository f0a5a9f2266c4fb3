#pragma once
#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/nav/nav_mesh_builder.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

// The stage's navigation mesh: one at a time, shared by every agent.
class NavMesh {
public:
    // Replaces the mesh (agents are put back on the new one). On failure the old mesh is
    // dropped and the reason logged.
    static bool Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    static void Clear();
    static bool hasData();
    // Bumped by every build and clear.
    static uint64_t version();

    // The point of the mesh nearest to source, when one lies within maxDistance.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
    // Corners of the shortest path, from the mesh point under from to the one nearest to;
    // when to cannot be reached the path ends at the closest reachable point. False without a
    // mesh or when from is not on it.
    static bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
    // Walks the mesh from the mesh point nearest `from` straight toward `to`, sliding along
    // the mesh's edges (walls and furniture, kept an agent's radius off) rather than crossing
    // them, and gives the ground point reached. With no mesh within `range` of `from`, `to`.
    static Vector3 MoveAlongSurface(Vector3 from, Vector3 to, float range);

    // ---- for agents ----
    static constexpr float kAnywhere = 3.0e38f;  // a search range that covers the whole mesh
    static dtNavMeshQuery* query();
    static const dtQueryFilter& filter();
    // Nearest polygon and point within a horizontal range of the point (any height the
    // agent could stand at); 0 when there is none.
    static dtPolyRef FindNearest(Vector3 point, float horizontalRange, Vector3& nearest);
    // The polygons from start to the target (or toward it, partial when not reachable).
    // Returns the point where the corridor ends.
    static Vector3 FindCorridor(dtPolyRef startRef, Vector3 start, dtPolyRef targetRef,
                                Vector3 target, std::vector<dtPolyRef>& polys);
    // Length of the straight path through a corridor.
    static float StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                                    std::vector<Vector3>* corners = nullptr);
};

}  // namespace platform
