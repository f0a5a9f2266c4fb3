#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/gpu_mesh.h"

namespace platform {

// Up to four joints of a skinned vertex (indices into the skin's bones) and their weights.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

// Vertices with optional normals, uvs and colours, and one triangle list per sub-mesh
// (one material each). Triangles wind clockwise seen from their front. Every setter marks the
// mesh for upload, so meshes rebuilt each frame cost one buffer update.
class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) { name = std::move(meshName); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Skinned meshes: one entry per vertex, and per bone the matrix from the mesh into the
    // bone's space as the mesh was bound (a SkinnedMeshRenderer's bones follow the same order).
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    std::vector<Matrix4x4> bindposes;
    // Indices must name existing vertices and come in threes; a list that does not is
    // refused with a logged message. Bounds are recalculated, as the engine convention is.
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0);
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void set_subMeshCount(int count);
    const std::vector<int>& GetTriangles(int subMesh) const;
    std::vector<int> triangles() const;  // every sub-mesh, in order
    void Clear();                        // empties vertices, attributes and triangles

    void RecalculateNormals();  // area-weighted face normals shared at each vertex
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    uint64_t version() const { return version_; }
    // The uploaded buffers, refreshed when the mesh changed. GL only.
    const GpuMesh& gpu() const;
    // Where each sub-mesh lies in the uploaded index buffer: first index and count.
    std::pair<uint32_t, uint32_t> subMeshRange(int subMesh) const;

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<std::vector<int>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable uint64_t uploaded_ = 0;
    mutable uint32_t uploadedGeneration_ = 0;
    mutable std::vector<uint32_t> subMeshStart_;
    mutable std::unique_ptr<GpuMesh> gpu_;
};

}  // namespace platform
