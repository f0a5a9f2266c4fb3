#include "platform/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/math/checked_cast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

namespace platform {

namespace {

template <class T, void (*Free)(T*)>
struct RcFree {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RcPtr = std::unique_ptr<T, RcFree<T, Free>>;

using Heightfield = RcPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RcPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RcPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Beyond this many cells a stage is a damaged file, not a room.
constexpr double kMaxCells = 4096.0 * 4096.0;
// The agent's radius, height and climb in cells; past this the settings are not a character's.
constexpr double kMaxAgentCells = 1024;
// Recast places cell edges at bmin + i × cell. Far from the origin the float step there grows
// past a fraction of a cell, edges collapse, and its polygon clipper overruns its buffers. So
// every coordinate stays within this many cells of the origin: the step is then at most 1/64.
constexpr double kMaxCellsFromOrigin = 1 << 17;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

bool ValidSettings(const NavMeshBuildSettings& s, std::string& error) {
    bool finite = std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) &&
                  std::isfinite(s.agentMaxClimb) && std::isfinite(s.agentMaxSlope) &&
                  std::isfinite(s.cellSize) && std::isfinite(s.cellHeight);
    bool ok = finite && s.agentRadius > 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
              s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.cellSize >= 0 && s.cellHeight > 0;
    if (!ok) error = "agent radius, height, climb, slope or cell sizes out of range";
    return ok;
}

// A length in whole cells, rounded up or down; nothing when it is beyond an agent's size.
std::optional<int> AgentCells(double cells, std::string& error) {
    if (cells <= kMaxAgentCells) return static_cast<int>(cells);
    error = "the agent spans " + Number(cells) + " cells, more than " + Number(kMaxAgentCells) +
            ": agent sizes or cell sizes out of range";
    return std::nullopt;
}

// Recast's configuration for the settings and the floors' bounds, checked so that none of
// its integer sizes overflows and the grid is one Recast can rasterise.
std::optional<rcConfig> MakeConfig(const NavMeshBuildSettings& s, const float* bmin,
                                   const float* bmax, const float obstacleReach[3],
                                   std::string& error) {
    rcConfig c{};
    c.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius / 3.0f;
    c.ch = s.cellHeight;
    if (!(c.cs > 0)) {  // a radius so small that a third of it is 0
        error = "the cell size is 0";
        return std::nullopt;
    }
    auto height = AgentCells(std::ceil(double(s.agentHeight) / c.ch), error);
    auto climb = AgentCells(std::floor(double(s.agentMaxClimb) / c.ch), error);
    auto radius = AgentCells(std::ceil(double(s.agentRadius) / c.cs), error);
    if (!height || !climb || !radius) return std::nullopt;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = *height;
    c.walkableClimb = *climb;
    c.walkableRadius = *radius;
    c.maxEdgeLen = SaturatingCast<int>(12.0 / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 4 * 4;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    rcVcopy(c.bmin, bmin);
    rcVcopy(c.bmax, bmax);
    c.bmax[1] += s.agentHeight;  // room above the floors for the agent

    const float cellOf[3] = {c.cs, c.ch, c.cs};
    for (int axis = 0; axis < 3; ++axis) {
        double reach = std::max({std::fabs(double(c.bmin[axis])), std::fabs(double(c.bmax[axis])),
                                 double(obstacleReach[axis])});
        if (!(reach / cellOf[axis] <= kMaxCellsFromOrigin)) {  // also catches an infinite reach
            error = "the floors or obstacles reach " + Number(reach) +
                    " from the origin, too far for cells of " + Number(cellOf[axis]) +
                    " (at most " + Number(kMaxCellsFromOrigin * cellOf[axis]) + ")";
            return std::nullopt;
        }
    }
    // rcCalcGridSize's sums, in doubles so that the caps are checked before any int holds them.
    double width = (double(c.bmax[0]) - c.bmin[0]) / c.cs + 0.5;
    double depth = (double(c.bmax[2]) - c.bmin[2]) / c.cs + 0.5;
    if (!(width * depth <= kMaxCells)) {
        error = "the floors span " + Number(width) + " x " + Number(depth) +
                " cells, too many for one stage";
        return std::nullopt;
    }
    c.width = static_cast<int>(width);
    c.height = static_cast<int>(depth);
    if (c.width < 1 || c.height < 1) {
        error = "the floors have no extent: the grid is " + std::to_string(c.width) + " x " +
                std::to_string(c.height) + " cells";
        return std::nullopt;
    }
    return c;
}

// Damaged input (a NaN from a broken file) would send Recast's grid maths astray.
bool FiniteGeometry(const NavGeometry& g, std::string& error) {
    bool ok = std::all_of(g.floorTriangles.begin(), g.floorTriangles.end(),
                          [](Vector3 v) { return v.isFinite(); });
    for (const NavObstacle& o : g.obstacles) {
        ok = ok && Vector3(o.minZ, o.maxZ, 0).isFinite();
        for (Vector3 p : o.outline) ok = ok && p.isFinite();
    }
    if (!ok) error = "floor or obstacle corners are not finite numbers";
    return ok;
}

// The floor corners in Recast's frame, and the configuration of their grid; nothing (with the
// reason in error) when the input cannot be built safely.
std::optional<rcConfig> Prepare(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                std::vector<float>& verts, std::string& error) {
    if (!ValidSettings(settings, error) || !FiniteGeometry(geometry, error)) return std::nullopt;
    if (geometry.floorTriangles.empty()) {
        error = "no floor to walk on";
        return std::nullopt;
    }
    verts.resize(geometry.floorTriangles.size() * 3);
    for (size_t i = 0; i < geometry.floorTriangles.size(); ++i)
        ToRecast(geometry.floorTriangles[i], &verts[i * 3]);
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), static_cast<int>(geometry.floorTriangles.size()), bmin, bmax);
    float obstacleReach[3] = {0, 0, 0};  // per Recast axis, the farthest obstacle coordinate
    for (const NavObstacle& o : geometry.obstacles) {
        obstacleReach[1] = std::max({obstacleReach[1], std::fabs(o.minZ), std::fabs(o.maxZ)});
        for (Vector2 p : o.outline) {
            obstacleReach[0] = std::max(obstacleReach[0], std::fabs(p.x));
            obstacleReach[2] = std::max(obstacleReach[2], std::fabs(p.y));
        }
    }
    return MakeConfig(settings, bmin, bmax, obstacleReach, error);
}

void MarkObstacles(rcContext& ctx, const NavGeometry& geometry, float agentHeight,
                   rcCompactHeightfield& chf) {
    std::vector<float> verts;
    for (const NavObstacle& o : geometry.obstacles) {
        verts.clear();
        for (Vector2 p : o.outline) {
            float r[3];
            ToRecast(Vector3{p.x, p.y, 0}, r);
            verts.insert(verts.end(), r, r + 3);
        }
        // A floor blocks when the solid reaches into the agent's height above it.
        float top = -o.minZ, bottom = -o.maxZ - agentHeight;
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(o.outline.size()), bottom, top,
                             RC_NULL_AREA, chf);
    }
}

// Recast lays a surface on top of the voxel that holds it, one cell above a floor lying on
// the grid's base; lowering the output by a cell puts agents back on the floor they stand on.
void DropByOneCell(rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh) {
    pmesh.bmin[1] -= pmesh.ch;
    pmesh.bmax[1] -= pmesh.ch;
    for (int i = 0; i < dmesh.nverts; ++i) dmesh.verts[i * 3 + 1] -= pmesh.ch;
}

DetourMeshPtr MakeDetourMesh(const rcConfig& cfg, const NavMeshBuildSettings& s, rcPolyMesh& pmesh,
                             const rcPolyMeshDetail& dmesh, std::string& error) {
    for (int i = 0; i < pmesh.npolys; ++i)
        pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "the walkable area is too large or complex for one navigation tile";
        return {};
    }
    DetourMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not take the mesh data";
        return {};
    }
    return mesh;
}

}  // namespace

void DetourMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

bool NavMeshBuilder::Check(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                           std::string& error) {
    std::vector<float> verts;
    return Prepare(geometry, settings, verts, error).has_value();
}

DetourMeshPtr NavMeshBuilder::Build(const NavGeometry& geometry,
                                    const NavMeshBuildSettings& settings, std::string& error) {
    std::vector<float> verts;
    std::optional<rcConfig> config = Prepare(geometry, settings, verts, error);
    if (!config) return {};
    const rcConfig& cfg = *config;
    const int triCount = static_cast<int>(geometry.floorTriangles.size() / 3);

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    std::vector<int> tris(static_cast<size_t>(triCount) * 3);
    std::iota(tris.begin(), tris.end(), 0);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), triCount * 3, tris.data(),
                            triCount, areas.data());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch) ||
        !rcRasterizeTriangles(&ctx, verts.data(), triCount * 3, tris.data(), areas.data(), triCount,
                              *solid, cfg.walkableClimb)) {
        error = "rasterising the floors failed";
        return {};
    }
    // No ledge filter: it would take one more cell off every floor edge, and the erosion
    // already keeps agents a radius from any drop they cannot step down.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "building the compact heightfield failed";
        return {};
    }
    solid.reset();
    // Obstacles go in before the erosion so that agents keep their radius from them too.
    MarkObstacles(ctx, geometry, settings.agentHeight, *chf);
    ContourSet cset(rcAllocContourSet());
    PolyMesh pmesh(rcAllocPolyMesh());
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh || !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
        !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        error = "building the polygon mesh failed";
        return {};
    }
    if (pmesh->npolys == 0) {
        error = "nothing is walkable once obstacles and the agent radius are taken off";
        return {};
    }
    DropByOneCell(*pmesh, *dmesh);
    return MakeDetourMesh(cfg, settings, *pmesh, *dmesh, error);
}

}  // namespace platform
