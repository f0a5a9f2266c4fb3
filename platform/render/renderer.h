#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/graphic_targets.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/material.h"

namespace platform {

class Camera;
class Mesh;

// What the camera being drawn looks like, for renderers whose geometry faces it.
struct DrawContext {
    const Camera* camera = nullptr;
    Vector3 cameraPosition;
    Vector3 cameraForward{0, 0, 1};
    bool orthographic = false;
    // From a point toward the camera.
    Vector3 ToCamera(Vector3 p) const {
        return orthographic ? -cameraForward : (cameraPosition - p).normalized();
    }
};

// One sub-mesh with one material and its world matrix.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model{1.0f};
    Vector3 center;  // world centre, for back-to-front sorting
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool doubleSided = false;  // camera-facing strips and billboards ignore the cull mode
    // Skinned: the joints' mat3x4 rows place the vertices instead of the model matrix, and
    // worldBounds says where the mesh may be.
    const float* joints = nullptr;
    int jointCount = 0;
    const Bounds* worldBounds = nullptr;
};

// Something that draws: holds materials, shadow flags and a sorting order. Subclasses add
// their geometry in CollectDrawItems. Component state works headless; only drawing needs GL.
class Renderer : public Behaviour, public IColorTarget {
public:
    ~Renderer() override;

    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;  // blended renderers draw in increasing order, then back to front

    // The assets shared with other renderers.
    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void set_sharedMaterials(const std::vector<Material*>& ms);
    // This renderer's own copies, made on first access (changes touch no other renderer).
    Material* material();
    std::vector<Material*> materials();
    void set_material(Material* m) { set_sharedMaterial(m); }

    // World bounds of what it draws.
    virtual Bounds bounds() const;
    // Whether a camera saw it in the last frame (OnBecameVisible and OnBecameInvisible say when
    // this changes; see RendererVisibility).
    bool isVisible() const { return visible_; }

    // IColorTarget: the colour of its own first material.
    Color GetColor() const override;
    void SetColor(const Color& c) override;

    virtual void CollectDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) = 0;

    // Enabled renderers on active objects. A renderer leaving takes the last one's place, so the
    // order is not the enabling order.
    static const std::vector<Renderer*>& all();

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("materials", materials_);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
        v("sortingOrder", sortingOrder);
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The material of slot i, or the built-in default when the slot is empty.
    const Material* DrawMaterial(size_t slot) const;
    size_t materialSlots() const { return materials_.size(); }
    virtual const Material* DefaultMaterial() const;
    DrawItem MakeItem(const Mesh* mesh, int subMesh, const Material* m, const Matrix4x4& model,
                      Vector3 center) const;

private:
    friend class RendererVisibility;
    void Unlist();
    std::vector<Ref<Material>> materials_;
    std::vector<std::unique_ptr<Material>> instances_;
    int listIndex_ = -1;
    bool visible_ = false;
};

// The built-in materials: a white lit one for meshes and a white sprite one for sprites,
// lines, trails and particles.
Material* DefaultLitMaterial();
Material* DefaultSpriteMaterial();

}  // namespace platform
