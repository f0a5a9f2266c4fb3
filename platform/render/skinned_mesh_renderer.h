#pragma once
#include <vector>

#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

// Draws a skinned mesh (its bone weights and bind poses) as its bones stand: each vertex goes
// where its up to four bones, weighed, carry it, on the GPU (the skinned built-in shaders). The
// renderer's own transform does not place the mesh; the bones do. A bone that is missing holds
// its vertices at the renderer's transform. Up to kMaxJoints (64) bones; sub-mesh i with
// material i.
class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    void set_sharedMesh(Mesh* m) { mesh_ = m; }
    std::vector<Ref<Transform>> bones;  // in the order of the mesh's bind poses

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("mesh", mesh_);
        v("bones", bones);
    }

    // Bone i's world matrix times its bind pose: from the mesh to the world for vertices that
    // follow bone i alone.
    Matrix4x4 JointMatrix(size_t bone) const;
    // Where a mesh vertex is drawn in the pose of now (what the shader computes).
    Vector3 SkinnedVertex(int vertex) const;
    // The world box around every bone's carry of the mesh's box, so it holds every pose.
    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;

private:
    size_t JointCount() const;
    Bounds BoundsOver(const std::vector<Matrix4x4>& joints) const;
    Ref<Mesh> mesh_;
    std::vector<Matrix4x4> jointMatrices_;
    std::vector<float> jointRows_;  // the shader's mat3x4 per bone, kept for this frame's draws
    Bounds drawBounds_;
};

}  // namespace platform
