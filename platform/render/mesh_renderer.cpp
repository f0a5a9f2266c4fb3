#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

Mesh* MeshFilter::mesh() {
    if (own_ && mesh_.get() == own_.get()) return own_.get();
    auto copy = std::make_unique<Mesh>(mesh_ ? mesh_->name + " Instance" : "Mesh");
    if (const Mesh* source = mesh_.get()) {
        copy->SetVertices(source->vertices());
        copy->SetNormals(source->normals());
        copy->SetUVs(source->uv());
        copy->SetColors(source->colors());
        copy->set_subMeshCount(source->subMeshCount());
        for (int s = 0; s < source->subMeshCount(); ++s)
            copy->SetTriangles(source->GetTriangles(s), s);
    }
    own_ = std::move(copy);
    mesh_ = own_.get();
    return own_.get();
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 lo = local.min(), hi = local.max();
    Bounds out(MultiplyPoint(m, lo), Vector3::zero());
    for (int i = 1; i < 8; ++i)
        out.Encapsulate(
            MultiplyPoint(m, {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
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
    size_t slots = std::max<size_t>(1, materialSlots());
    for (int s = 0; s < mesh->subMeshCount() && static_cast<size_t>(s) < slots; ++s)
        out.push_back(MakeItem(mesh, s, DrawMaterial(static_cast<size_t>(s)), model, center));
}

}  // namespace platform
