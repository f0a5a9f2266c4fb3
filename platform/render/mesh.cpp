/*
 * Holds a mesh's geometry on the CPU and copies it into GPU buffers when they are out of date.
 * Changes to vertex data or triangles raise version_, and gpu() uploads when that number or the
 * display's context generation differs from what it last recorded. Vertices go in before
 * triangles, because SetTriangles checks its indices against the current vertex count and takes
 * the bounds from the current positions. subMeshRange reads offsets that gpu() writes, so gpu()
 * has to run first.
 */
#include "platform/render/mesh.h"

#include <algorithm>

#include "platform/core/debug.h"
#include "platform/render/display.h"

namespace platform {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

// The checks all come before the assignment, so a refused list leaves the old triangles, bounds
// and version as they were. An empty list passes and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh " + name + ": no sub-mesh " + std::to_string(subMesh));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh " + name + ": triangle list length " +
                        std::to_string(triangles.size()) + " is not a multiple of 3");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh " + name + ": triangle index " + std::to_string(i) +
                            " is outside the " + std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    RecalculateBounds();
    Touch();
    return true;
}

// Shrinking drops the last lists with their triangles, growing adds empty ones, and a count of 0
// or less still leaves one sub-mesh.
void Mesh::set_subMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    Touch();
}

// The number of sub-meshes and the bindposes survive, so a rebuild can fill the same slots without
// calling set_subMeshCount again.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    for (auto& s : subMeshes_) s.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (auto& tris : subMeshes_) {
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            auto a = static_cast<size_t>(tris[t]), b = static_cast<size_t>(tris[t + 1]),
                 c = static_cast<size_t>(tris[t + 2]);
            // Clockwise seen from the front: this cross product points out of the front.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is left unnormalized because its length is twice the triangle's
            // area: a right angle with legs of 2 and 2 adds a vector of length 4, one with legs of
            // 1 and 1 a vector of length 1.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

const GpuMesh& Mesh::gpu() const {
    if (!gpu_) gpu_ = std::make_unique<GpuMesh>();
    // version_ starts at 1 and uploaded_ at 0, so a new mesh uploads on its first call. GL buffers
    // belong to their context, hence the upload after a generation change even when the geometry
    // is the same.
    if (uploaded_ == version_ && uploadedGeneration_ == Display::contextGeneration() &&
        gpu_->valid())
        return *gpu_;
    // Staging shared by every mesh (GL runs on one thread), so meshes rebuilt each frame do not
    // allocate it anew.
    static std::vector<GpuVertex> verts;
    static std::vector<uint32_t> indices;
    verts.resize(vertices_.size());
    indices.clear();
    // An attribute counts only with exactly one entry per vertex; otherwise each vertex gets the
    // default below.
    bool hasNormals = normals_.size() == vertices_.size();
    bool hasUv = uv_.size() == vertices_.size();
    bool hasColors = colors_.size() == vertices_.size();
    for (size_t i = 0; i < vertices_.size(); ++i) {
        GpuVertex& g = verts[i];
        const Vector3& p = vertices_[i];
        Vector3 n = hasNormals ? normals_[i] : Vector3(0, 0, -1);
        Vector2 t = hasUv ? uv_[i] : Vector2();
        Color c = hasColors ? colors_[i] : Color::white();
        g = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    // The extra last entry lets a sub-mesh's length be read as the next start minus its own. Lists
    // of 6 and 3 indices give 0, 6, 9, so subMeshRange(1) returns {6, 3}.
    subMeshStart_.assign(subMeshes_.size() + 1, 0);
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        subMeshStart_[s] = static_cast<uint32_t>(indices.size());
        const auto& tris = subMeshes_[s];
        // Vertices may have shrunk since the triangles were set; such triangles are dropped.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (std::max({tris[t], tris[t + 1], tris[t + 2]}) >= vertexCount()) continue;
            for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<uint32_t>(tris[t + k]));
        }
    }
    subMeshStart_.back() = static_cast<uint32_t>(indices.size());
    gpu_->Upload(verts, indices);
    // Without the empty test, a mesh with no vertices and no weights would pass as skinned, 0
    // being equal to 0.
    if (boneWeights_.size() == vertices_.size() && !vertices_.empty()) {
        static std::vector<GpuSkinVertex> skin;
        skin.resize(vertices_.size());
        for (size_t i = 0; i < skin.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                skin[i].joints[k] = static_cast<float>(boneWeights_[i].boneIndex[k]);
                skin[i].weights[k] = boneWeights_[i].weight[k];
            }
        gpu_->UploadSkin(skin);
    }
    uploaded_ = version_;
    uploadedGeneration_ = Display::contextGeneration();
    return *gpu_;
}

std::pair<uint32_t, uint32_t> Mesh::subMeshRange(int subMesh) const {
    if (subMesh < 0 || static_cast<size_t>(subMesh) + 1 >= subMeshStart_.size()) return {0, 0};
    auto s = static_cast<size_t>(subMesh);
    return {subMeshStart_[s], subMeshStart_[s + 1] - subMeshStart_[s]};
}

}  // namespace platform
