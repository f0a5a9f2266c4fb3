#pragma once
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    void set_sharedMesh(Mesh* m) { mesh_ = m; }
    // The filter's own copy, made on first access, so edits touch no other object.
    Mesh* mesh();
    void set_mesh(Mesh* m) { mesh_ = m; }

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("mesh", mesh_);
    }

private:
    Ref<Mesh> mesh_;
    std::unique_ptr<Mesh> own_;
};

// Draws the MeshFilter's mesh on the same object: sub-mesh i with material i.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) override;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
    }
};

// The world box around a local box under a transform matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

}  // namespace platform
