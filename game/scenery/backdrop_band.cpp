/*
 * Cuts the part that the stage floor hides out of the flat face a backdrop box turns to the
 * camera. `Start` sorts the source triangles into those it keeps and those of the face, whose
 * extent, depth and texture mapping it records, then hands the filter a mesh of its own. Each
 * `LateUpdate` projects the floor's top from the camera onto the face and calls `Rebuild` when the
 * resulting hole differs from `lastHole`. If `Start` gives up, `band` stays null, the source mesh
 * stays in place and `LateUpdate` does nothing.
 */
#include "game/scenery/backdrop_band.h"

#include <algorithm>
#include <cmath>

#include "game/flow/constants.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kFlat = 1e-4f;

// True for a unit normal of about (0, 0, -1) in local space; a triangle counts as part of the face
// only when its three vertices pass.
bool FacesTheCamera(const Vector3& n) {
    return std::fabs(n.x) < kFlat && std::fabs(n.y) < kFlat && n.z < -1 + kFlat;
}

// The stage's floor: the widest opaque box tagged as ground, set square to the world (so that
// its world box is its shape). Null when there is none.
const platform::MeshRenderer* StageFloor() {
    const platform::MeshRenderer* best = nullptr;
    float widest = 0;
    for (platform::Renderer* r : platform::Renderer::all()) {
        auto* mr = dynamic_cast<const platform::MeshRenderer*>(r);
        if (!mr || !r->gameObject()->CompareTag(Constants::Tag::Ground)) continue;
        const platform::Material* m = r->sharedMaterial();
        auto* f = r->gameObject()->GetComponent<platform::MeshFilter>();
        if (!m || m->transparent() || !f || !f->sharedMesh() || f->sharedMesh()->name != "Cube")
            continue;
        // |w| is the cosine of half the turn, so about 1 means unturned. A turned box has world
        // bounds larger than its own outline, and the hole would then reach past the floor.
        if (std::fabs(r->transform()->rotation().w) < 1 - 1e-6f) continue;
        const Vector3 size = r->bounds().size();
        if (size.x * size.y > widest) widest = size.x * size.y, best = mr;
    }
    return best;
}

}  // namespace

// Casts a ray from the eye through each corner to the plane, takes the bounding rectangle of the
// four hits, and accepts it only if each hit is a corner of that rectangle.
std::optional<BandHole> BackdropBand::HiddenPart(const Vector3& eye,
                                                 const Vector3 (&floorCorners)[4], float faceZ) {
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3& c = floorCorners[i];
        const float toCorner = c.z - eye.z, toFace = faceZ - eye.z;
        // The corner must lie between the eye and the face, or it hides nothing there.
        if (toCorner == 0 || toFace / toCorner < 1) return std::nullopt;
        // With the eye at z -10, a corner at -5 and the face at 0, t is 10 / 5 = 2, so a corner 2
        // to the right of the eye lands 4 to the right of it. A corner behind the eye gives a
        // negative ratio and is refused above.
        const float t = toFace / toCorner;
        p[i] = {eye.x + (c.x - eye.x) * t, eye.y + (c.y - eye.y) * t};
    }
    BandHole h{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Vector2& q : p) {
        h.minX = std::min(h.minX, q.x), h.maxX = std::max(h.maxX, q.x);
        h.minY = std::min(h.minY, q.y), h.maxY = std::max(h.maxY, q.y);
    }
    // Relative to the longer side, so rounding is forgiven alike at any scale: an outline 20 by 10
    // allows 0.002.
    const float tolerance = 1e-4f * std::max(h.maxX - h.minX, h.maxY - h.minY);
    auto near = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; };
    // A turned or tapering outline fills less than its bounding rectangle, and cutting out the
    // whole rectangle would remove backdrop that is still in sight.
    for (const Vector2& q : p)
        if (!(near(q.x, h.minX) || near(q.x, h.maxX)) || !(near(q.y, h.minY) || near(q.y, h.maxY)))
            return std::nullopt;
    return h;
}

void BackdropBand::Start() {
    filter = GetComponent<platform::MeshFilter>();
    const platform::Mesh* source = filter ? filter->sharedMesh() : nullptr;
    // The code below reads normals and texture coordinates by vertex index, and writes back a
    // single triangle list.
    if (!source || source->subMeshCount() != 1 ||
        source->normals().size() != source->vertices().size() ||
        source->uv().size() != source->vertices().size())
        return;
    const auto& v = source->vertices();
    const auto& n = source->normals();
    const auto& uv = source->uv();
    const std::vector<int>& triangles = source->GetTriangles(0);
    bool found = false;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (!(FacesTheCamera(n[a]) && FacesTheCamera(n[b]) && FacesTheCamera(n[c]))) {
            keptTriangles.insert(keptTriangles.end(), {a, b, c});
            continue;
        }
        if (!found) {
            // The face's texture mapping, from its first triangle.
            const Vector2 d1{v[b].x - v[a].x, v[b].y - v[a].y},
                d2{v[c].x - v[a].x, v[c].y - v[a].y};
            const float det = d1.x * d2.y - d2.x * d1.y;
            if (std::fabs(det) < 1e-12f) return;
            const Vector2 e1 = uv[b] - uv[a], e2 = uv[c] - uv[a];
            // Solves e1 = ux * d1.x + uy * d1.y and the same for e2 by Cramer's rule. With d1 (2,
            // 0), d2 (0, 4), e1 (1, 0) and e2 (0, 1), det is 8, ux is (0.5, 0) and uy is (0,
            // 0.25). The near-zero det refused above is a triangle without area, which has no
            // solution.
            ux = (e1 * d2.y - e2 * d1.y) / det;
            uy = (e2 * d1.x - e1 * d2.x) / det;
            u0 = uv[a] - ux * v[a].x - uy * v[a].y;
            faceZ = v[a].z;
            face = {v[a].x, v[a].y, v[a].x, v[a].y};
            clockwise = det < 0;
            found = true;
        }
        for (int i : {a, b, c}) {
            face.minX = std::min(face.minX, v[i].x), face.maxX = std::max(face.maxX, v[i].x);
            face.minY = std::min(face.minY, v[i].y), face.maxY = std::max(face.maxY, v[i].y);
        }
    }
    if (!found) return;
    // The vertices of the removed face stay in the list too, so the indices in `keptTriangles`
    // hold without renumbering.
    keptVertices = v;
    keptNormals = n;
    keptUv = uv;
    band = std::make_unique<platform::Mesh>(source->name + " (band)");
    // Needs the kept lists, the face and its mapping, all set by now. It draws the full face until
    // the first `LateUpdate` finds a hole.
    Rebuild(std::nullopt);
    filter->set_mesh(band.get());
}

void BackdropBand::LateUpdate() {
    if (!band) return;
    std::optional<BandHole> hole = Hole();
    // The comparison is exact, so a still view costs no rebuild while the slightest shift of the
    // outline causes one.
    if (hole != lastHole) Rebuild(hole);
}

std::optional<BandHole> BackdropBand::Hole() const {
    const platform::Camera* camera = platform::Camera::main();
    const platform::MeshRenderer* floor = StageFloor();
    if (!camera || !floor) return std::nullopt;
    const platform::Bounds box = floor->bounds();
    // The hole shrinks by the margin on each side: a floor 10 wide hides 9.5 at the default 0.25.
    // A floor no wider than twice the margin leaves nothing, which the check below catches.
    const Vector3 lo = box.min() + Vector3(margin, margin, 0);
    const Vector3 hi = box.max() - Vector3(margin, margin, 0);
    if (lo.x >= hi.x || lo.y >= hi.y) return std::nullopt;
    // The top face, nearest the camera: height grows toward -Z.
    const platform::Transform* self = transform();
    const Vector3 corners[4] = {self->InverseTransformPoint({lo.x, lo.y, lo.z}),
                                self->InverseTransformPoint({hi.x, lo.y, lo.z}),
                                self->InverseTransformPoint({hi.x, hi.y, lo.z}),
                                self->InverseTransformPoint({lo.x, hi.y, lo.z})};
    std::optional<BandHole> hole =
        HiddenPart(self->InverseTransformPoint(camera->transform()->position()), corners, faceZ);
    if (!hole) return std::nullopt;
    // Clipping to the face keeps the grid lines in `Rebuild` in ascending order; a floor seen
    // wholly beside the face ends up empty and counts as no hole.
    hole->minX = std::max(hole->minX, face.minX), hole->maxX = std::min(hole->maxX, face.maxX);
    hole->minY = std::max(hole->minY, face.minY), hole->maxY = std::min(hole->maxY, face.maxY);
    if (hole->minX >= hole->maxX || hole->minY >= hole->maxY) return std::nullopt;
    return hole;
}

void BackdropBand::Rebuild(const std::optional<BandHole>& hole) {
    lastHole = hole;
    std::vector<Vector3> vertices = keptVertices, normals = keptNormals;
    std::vector<Vector2> uv = keptUv;
    std::vector<int> triangles = keptTriangles;
    // A 3 x 3 grid over the face whose middle cell is the hole; shared corners leave no cracks.
    const BandHole& h = hole.value_or(BandHole{face.minX, face.minY, face.minX, face.minY});
    // Without a hole, h is a point at the face's lower corner, so xs becomes minX, minX, minX,
    // maxX and ys likewise. Only the last row and column then have any size, and the face comes
    // out as one quad.
    const float xs[4] = {face.minX, h.minX, h.maxX, face.maxX};
    const float ys[4] = {face.minY, h.minY, h.maxY, face.maxY};
    // The 16 grid vertices follow the kept ones, so grid indices start here and the kept triangles
    // still point at their own vertices.
    const int first = static_cast<int>(vertices.size());
    for (float y : ys)
        for (float x : xs) {
            vertices.push_back({x, y, faceZ});
            normals.push_back({0, 0, -1});
            uv.push_back(u0 + ux * x + uy * y);
        }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (hole && row == 1 && col == 1) continue;
            // A hole that touches the face's edge leaves strips of no width there, which are
            // skipped.
            if (xs[col] >= xs[col + 1] || ys[row] >= ys[row + 1]) continue;
            // Rows are four vertices apart: for row 1, column 0, a is first + 4, b first + 5, c
            // first + 9 and d first + 8, going round the cell. That order runs counter-clockwise
            // in X-Y, so a clockwise source face needs each triangle reversed.
            const int a = first + row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
            if (clockwise)
                triangles.insert(triangles.end(), {a, c, b, a, d, c});
            else
                triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    band->Clear();
    band->SetVertices(std::move(vertices));
    band->SetNormals(std::move(normals));
    band->SetUVs(std::move(uv));
    band->SetTriangles(std::move(triangles));
}

}  // namespace game
