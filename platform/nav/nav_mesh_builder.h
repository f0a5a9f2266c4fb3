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
    // Whether the input can go to Recast: finite and sane settings, floors near enough the
    // origin for the cell size, and a grid at least one cell and at most 4096² cells in area.
    // False, with the reason in error, when it cannot. Build checks the same first.
    static bool Check(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                      std::string& error);
    // Empty when the input fails Check or nothing walkable is left; error then says why.
    static DetourMeshPtr Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                               std::string& error);
};

}  // namespace platform
