#include "platform/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <numeric>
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
constexpr long long kMaxCells = 4096LL * 4096LL;

rcConfig MakeConfig(const NavMeshBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig c{};
    c.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius / 3.0f;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 4 * 4;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    rcVcopy(c.bmin, bmin);
    rcVcopy(c.bmax, bmax);
    c.bmax[1] += s.agentHeight;  // room above the floors for the agent
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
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

bool ValidSettings(const NavMeshBuildSettings& s, std::string& error) {
    bool ok = s.agentRadius > 0 && s.agentHeight > 0 && s.agentMaxClimb >= 0 &&
              s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.cellSize >= 0 && s.cellHeight > 0;
    if (!ok) error = "agent radius, height, climb, slope or cell sizes out of range";
    return ok;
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

DetourMeshPtr NavMeshBuilder::Build(const NavGeometry& geometry,
                                    const NavMeshBuildSettings& settings, std::string& error) {
    if (!ValidSettings(settings, error) || !FiniteGeometry(geometry, error)) return {};
    const int triCount = static_cast<int>(geometry.floorTriangles.size() / 3);
    if (triCount == 0) {
        error = "no floor to walk on";
        return {};
    }
    std::vector<float> verts(geometry.floorTriangles.size() * 3);
    for (size_t i = 0; i < geometry.floorTriangles.size(); ++i)
        ToRecast(geometry.floorTriangles[i], &verts[i * 3]);
    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), triCount * 3, bmin, bmax);
    rcConfig cfg = MakeConfig(settings, bmin, bmax);
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        error = "the floors span " + std::to_string(cfg.width) + " x " +
                std::to_string(cfg.height) + " cells, too many for one stage";
        return {};
    }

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
