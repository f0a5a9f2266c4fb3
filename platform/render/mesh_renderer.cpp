/*
 * Draws a mesh through the MeshFilter on the same object. CollectDrawItems and bounds read the
 * filter's shared mesh and place it with the object's matrix, while MeshFilter::mesh() swaps in a
 * private copy for callers that edit.
 */
#include "platform/render/mesh_renderer.h"

#include <cmath>

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

Mesh* MeshFilter::mesh() {
    // own_ is tested too, since with no mesh at all both pointers are null and would match. After
    // set_sharedMesh points elsewhere, the next call copies that mesh.
    if (own_ && mesh_.get() == own_.get()) return own_.get();
    auto copy = std::make_unique<Mesh>(mesh_ ? mesh_->name + " Instance" : "Mesh");
    if (const Mesh* source = mesh_.get()) {
        copy->SetVertices(source->vertices());
        copy->SetNormals(source->normals());
        copy->SetUVs(source->uv());
        copy->SetColors(source->colors());
        // The sub-mesh count and the vertices must be in place first, as SetTriangles checks
        // against both.
        copy->set_subMeshCount(source->subMeshCount());
        for (int s = 0; s < source->subMeshCount(); ++s)
            copy->SetTriangles(source->GetTriangles(s), s);
    }
    own_ = std::move(copy);
    mesh_ = own_.get();
    return own_.get();
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // The box around the eight moved corners, without moving them: each world half-size is the
    // local half-sizes weighed by the absolute matrix (transforms are affine).
    Bounds out;
    out.center = MultiplyPoint(m, local.center);
    const Vector3& e = local.extents;
    // Absolute values keep negative terms from cancelling: a quarter turn about z takes extents
    // (2, 1, 0) to (1, 2, 0).
    for (int i = 0; i < 3; ++i)
        out.extents[i] =
            std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
    return out;
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return Renderer::bounds();
    return TransformBounds(transform()->localToWorldMatrix(), mesh->bounds());
}

void MeshRenderer::CollectDrawItems(const DrawContext&, std::vector<DrawItem>& out) {
    auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    const Matrix4x4& model = transform()->localToWorldMatrix();
    Vector3 center = MultiplyPoint(model, mesh->bounds().center);
    // At least one slot, so a renderer without materials still draws sub-mesh 0. Three sub-meshes
    // with two slots give two items.
    size_t slots = std::max<size_t>(1, materialSlots());
    for (int s = 0; s < mesh->subMeshCount() && static_cast<size_t>(s) < slots; ++s)
        out.push_back(MakeItem(mesh, s, DrawMaterial(static_cast<size_t>(s)), model, center));
}

}  // namespace platform
