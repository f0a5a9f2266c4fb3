/*
 * Holds one process-wide Detour mesh with the query and filter that search it. World positions
 * pass through ToRecast on the way into Detour and FromRecast on the way out. A path is made in
 * stages: FindNearest turns points into polygon references, FindCorridor links them by a chain of
 * polygons, and StraightPathLength pulls a line through the chain. FindCorridor uses the query
 * without a check, so its references must come from the current mesh.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/nav/nav_crowd.h"

namespace platform {

namespace {

constexpr int kQueryNodes = 4096;
// Limits both the polygons in a corridor and the corners of a straight path; a longer corridor is
// cut off at its far end.
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 16;  // polygons a short move along the surface may cross
// Agents stand on the floor, but a jump or a lift may leave one a little above it.
constexpr float kMinVerticalRange = 2.0f;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The query keeps a raw pointer to the mesh; declared after it, the query is destroyed first.
struct MeshState {
    DetourMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    uint64_t version = 0;
    Bounds bounds;  // world space
    MeshState() { filter.setIncludeFlags(kNavWalkFlag); }
};

MeshState& M() {
    static MeshState state;
    return state;
}

// World z is minus Recast's y, so heights 0 to 3 come back as z 0 and -3 and the corners swap
// order on that axis. Encapsulating both from the midpoint sorts them.
Bounds TileBounds(const dtNavMesh& mesh) {
    const dtMeshTile* tile = mesh.getTile(0);
    Vector3 a = FromRecast(tile->header->bmin), b = FromRecast(tile->header->bmax);
    Bounds out((a + b) * 0.5f, Vector3::zero());
    out.Encapsulate(a);
    out.Encapsulate(b);
    return out;
}

}  // namespace

bool NavMesh::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    std::string error;
    DetourMeshPtr mesh = NavMeshBuilder::Build(geometry, settings, error);
    auto query = std::unique_ptr<dtNavMeshQuery, QueryDeleter>(dtAllocNavMeshQuery());
    if (mesh && (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)))) {
        error = "the path query could not be set up";
        mesh.reset();
    }
    if (!mesh) {
        Debug::LogError("NavMesh: build failed: " + error);
        Clear();
        return false;
    }
    MeshState& m = M();
    m.query = std::move(query);
    m.mesh = std::move(mesh);
    m.bounds = TileBounds(*m.mesh);
    ++m.version;
    NavCrowd::OnMeshChanged(m.mesh.get());
    return true;
}

void NavMesh::Clear() {
    MeshState& m = M();
    // Agents let go of the crowd before the mesh it points at goes.
    NavCrowd::OnMeshChanged(nullptr);
    // The bounds keep their old values, which FindNearest does not read while the query is null.
    m.query.reset();
    m.mesh.reset();
    ++m.version;
}

bool NavMesh::hasData() {
    return M().mesh != nullptr;
}

uint64_t NavMesh::version() {
    return M().version;
}

dtNavMeshQuery* NavMesh::query() {
    return M().query.get();
}

const dtQueryFilter& NavMesh::filter() {
    return M().filter;
}

dtPolyRef NavMesh::FindNearest(Vector3 point, float horizontalRange, Vector3& nearest) {
    MeshState& m = M();
    if (!m.query) return 0;
    // No search wider than the mesh itself: Detour walks every tile cell the box covers.
    Vector3 lo = m.bounds.min(), hi = m.bounds.max();
    Vector3 outside = Vector3::Max(lo - point, point - hi);
    // With a flat 10 by 10 mesh and a point level with it, 3 past one side, the outside part is 3
    // and the diagonal about 14.1, so even kAnywhere shrinks to 17.1 and the box still covers the
    // mesh.
    float reach = Vector3::Max(outside, Vector3::zero()).magnitude() + m.bounds.size().magnitude();
    float h = std::min(horizontalRange, reach);
    float center[3], extents[3] = {h, std::max(h, kMinVerticalRange), h}, closest[3];
    ToRecast(point, center);
    dtPolyRef ref = 0;
    if (dtStatusFailed(m.query->findNearestPoly(center, extents, &m.filter, &ref, closest)))
        return 0;
    // Detour can succeed and still find no polygon; nearest is then left as it was.
    if (ref) nearest = FromRecast(closest);
    return ref;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    Vector3 nearest;
    if (!FindNearest(source, maxDistance, nearest)) return false;
    float d = Vector3::Distance(source, nearest);
    // The search box reaches at least 2 up and down, so with a limit of 1 a mesh point 1.5 below
    // is found but refused here.
    if (d > maxDistance) return false;
    hit = {nearest, d, true};
    return true;
}

Vector3 NavMesh::FindCorridor(dtPolyRef startRef, Vector3 start, dtPolyRef targetRef,
                              Vector3 target, std::vector<dtPolyRef>& polys) {
    MeshState& m = M();
    polys.assign(kMaxCorners, 0);
    int count = 0;
    float s[3], t[3];
    ToRecast(start, s);
    ToRecast(target, t);
    m.query->findPath(startRef, targetRef, s, t, &m.filter, polys.data(), &count, kMaxCorners);
    polys.resize(static_cast<size_t>(count));
    // The corridor is never left empty, because SetDestination in the agent reads polys.back()
    // unchecked.
    if (count == 0) {
        polys.push_back(startRef);
        return start;
    }
    if (polys.back() == targetRef) return target;
    float closest[3];
    // A corridor that stops short ends at the point of its last polygon closest to the target.
    m.query->closestPointOnPoly(polys.back(), t, closest, nullptr);
    return FromRecast(closest);
}

float NavMesh::StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                                  std::vector<Vector3>* corners) {
    MeshState& m = M();
    float s[3], e[3], points[kMaxCorners * 3];
    ToRecast(start, s);
    ToRecast(end, e);
    int n = 0;
    // Without a path the direct distance stands in and corners gets nothing, which CalculatePath
    // reports as false.
    if (!m.query || count <= 0 ||
        dtStatusFailed(m.query->findStraightPath(s, e, polys, count, points, nullptr, nullptr, &n,
                                                 kMaxCorners)))
        return Vector3::Distance(start, end);
    float length = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 p = FromRecast(&points[i * 3]);
        if (corners) corners->push_back(p);
        if (i > 0) length += Vector3::Distance(FromRecast(&points[(i - 1) * 3]), p);
    }
    return length;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    Vector3 start, target;
    dtPolyRef startRef = FindNearest(from, kMinVerticalRange, start);
    dtPolyRef targetRef = startRef ? FindNearest(to, kAnywhere, target) : 0;
    if (!targetRef) return false;
    std::vector<dtPolyRef> polys;
    Vector3 end = FindCorridor(startRef, start, targetRef, target, polys);
    StraightPathLength(start, end, polys.data(), static_cast<int>(polys.size()), &corners);
    return !corners.empty();
}

Vector3 NavMesh::MoveAlongSurface(Vector3 from, Vector3 to, float range) {
    Vector3 start;
    dtPolyRef startRef = FindNearest(from, range, start);
    if (!startRef || Vector3::Distance(from, start) > range) return to;
    float s[3], t[3], reached[3];
    ToRecast(start, s);
    ToRecast(to, t);
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    // Only outright failure counts here: a visited list that fills up at 16 polygons still gives
    // the point reached.
    if (dtStatusFailed(M().query->moveAlongSurface(startRef, s, t, &M().filter, reached, visited,
                                                   &count, kMaxVisited)))
        return start;
    return FromRecast(reached);
}

}  // namespace platform
