/*
 * Computes one matrix per bone, from the mesh to the world, and hands them to the shader with one
 * draw item for each sub-mesh that has a material slot. The same matrices give the world bounds
 * and, in SkinnedVertex, the position of a single vertex on the CPU. A mesh without bind poses is
 * drawn as a plain mesh at the renderer's transform.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "platform/render/builtin_shaders.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

size_t SkinnedMeshRenderer::JointCount() const {
    const Mesh* mesh = sharedMesh();
    return mesh ? std::min<size_t>(mesh->bindposes.size(), kMaxJoints) : 0;
}

// Falls back in two separate ways: an absent bone uses the renderer's transform, and an index
// beyond the bind poses uses the identity as its bind pose.
Matrix4x4 SkinnedMeshRenderer::JointMatrix(size_t bone) const {
    const Transform* t = bone < bones.size() && bones[bone] ? bones[bone].get() : transform();
    const Mesh* mesh = sharedMesh();
    bool bound = mesh && bone < mesh->bindposes.size();
    return t->localToWorldMatrix() * (bound ? mesh->bindposes[bone] : Matrix4x4(1.0f));
}

Vector3 SkinnedMeshRenderer::SkinnedVertex(int vertex) const {
    const Mesh* mesh = sharedMesh();
    if (!mesh || vertex < 0 || vertex >= mesh->vertexCount()) return transform()->position();
    Vector3 p = mesh->vertices()[static_cast<size_t>(vertex)];
    if (mesh->boneWeights().size() != mesh->vertices().size())
        return transform()->TransformPoint(p);
    const BoneWeight& w = mesh->boneWeights()[static_cast<size_t>(vertex)];
    Vector3 out;
    for (int k = 0; k < 4; ++k)
        if (w.weight[k] != 0)
            out += MultiplyPoint(JointMatrix(static_cast<size_t>(w.boneIndex[k])), p) * w.weight[k];
    return out;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh* mesh = sharedMesh();
    if (!mesh) return Renderer::bounds();
    std::vector<Matrix4x4> joints(JointCount());
    for (size_t j = 0; j < joints.size(); ++j) joints[j] = JointMatrix(j);
    return BoundsOver(joints);
}

// Needs a mesh. With weights that are not negative and add up to one, a vertex lies between its
// carried positions, so the box around all carried boxes holds it.
Bounds SkinnedMeshRenderer::BoundsOver(const std::vector<Matrix4x4>& joints) const {
    const Bounds& local = sharedMesh()->bounds();
    if (joints.empty()) return TransformBounds(transform()->localToWorldMatrix(), local);
    Bounds box = TransformBounds(joints[0], local);
    for (size_t j = 1; j < joints.size(); ++j) box.Encapsulate(TransformBounds(joints[j], local));
    return box;
}

void SkinnedMeshRenderer::CollectDrawItems(const DrawContext&, std::vector<DrawItem>& out) {
    const Mesh* mesh = sharedMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    size_t joints = JointCount();
    // The draw items point into jointRows_ and drawBounds_, so these are members and must keep
    // their storage until the items are drawn.
    jointMatrices_.resize(joints);
    jointRows_.resize(joints * 12);
    for (size_t j = 0; j < joints; ++j) {
        // glm indexes by column first, so this copy turns columns into rows and drops the constant
        // last row. The x translation, m[3][0], lands at offset 3 of the bone's 12 floats.
        const Matrix4x4& m = jointMatrices_[j] = JointMatrix(j);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                jointRows_[j * 12 + static_cast<size_t>(row * 4 + col)] = m[col][row];
    }
    drawBounds_ = BoundsOver(jointMatrices_);
    // With no material slots, sub-mesh 0 is still drawn.
    size_t slots = std::max<size_t>(1, materialSlots());
    for (int s = 0; s < mesh->subMeshCount() && static_cast<size_t>(s) < slots; ++s) {
        DrawItem item = MakeItem(mesh, s, DrawMaterial(static_cast<size_t>(s)), Matrix4x4(1.0f),
                                 drawBounds_.center);
        // Joint matrices already lead to the world, so the model matrix stays the identity when
        // there are any.
        if (joints > 0) {
            item.joints = jointRows_.data();
            item.jointCount = static_cast<int>(joints);
            item.worldBounds = &drawBounds_;
        } else {
            item.model = transform()->localToWorldMatrix();
        }
        out.push_back(item);
    }
}

}  // namespace platform
