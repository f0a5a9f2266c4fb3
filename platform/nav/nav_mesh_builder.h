#pragma once
#include <memory>
#include <string>

#include "platform/nav/nav_geometry.h"

class dtNavMesh;

namespace platform {

// The agent the mesh is made for and the voxel grid it is made on.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0;           // 0: a third of the agent radius, fine enough for tight rooms
    float cellHeight = 0.1f;

    template <class V>
    void Fields(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentMaxClimb", agentMaxClimb);
        v("agentMaxSlope", agentMaxSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
    }
};

// The polygon flag of walkable ground: the builder sets it and the queries' filter asks for it.
constexpr unsigned short kNavWalkFlag = 1;

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Voxelises the floors, cuts the obstacles out, erodes by the agent radius and makes a
// single-tile Detour mesh.
class NavMeshBuilder {
public:
    // Empty when nothing walkable is left; error then says why.
    static DetourMeshPtr Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                               std::string& error);
};

}  // namespace platform
