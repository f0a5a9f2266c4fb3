/*
 * Keeps the list of enabled renderers and the materials each one draws with. OnEnable and
 * OnDisable add and remove an entry, and listIndex_ remembers its place, so removal needs no
 * search. DrawMaterial reads materials_ and fills gaps with a default; material and materials
 * replace shared entries by copies that instances_ owns.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {

namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> list;
    return list;
}

Material* Builtin(ShaderKind kind, const char* name) {
    // Kept for the whole run, like the primitive meshes.
    auto* m = new Material(kind);
    m->name = name;
    return m;
}
}  // namespace

Material* DefaultLitMaterial() {
    static Material* m = Builtin(ShaderKind::Lit, "Default-Material");
    return m;
}

Material* DefaultSpriteMaterial() {
    static Material* m = Builtin(ShaderKind::Sprite, "Sprites-Default");
    return m;
}

Renderer::~Renderer() {
    // Covers a renderer destroyed while still listed; after OnDisable it does nothing.
    Unlist();
}

const std::vector<Renderer*>& Renderer::all() {
    return Enabled();
}

void Renderer::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(Enabled().size());
    Enabled().push_back(this);
}

void Renderer::OnDisable() {
    Unlist();
    visible_ = false;  // silently, as a disabled collider leaves its contacts
}

void Renderer::Unlist() {
    if (listIndex_ < 0) return;
    auto& list = Enabled();
    auto at = static_cast<size_t>(listIndex_);
    // Removing index 1 of 4 moves entry 3 to 1. listIndex_ is reset last, because a renderer at
    // the end of the list has just been written its old index.
    list[at] = list.back();
    list[at]->listIndex_ = listIndex_;
    list.pop_back();
    listIndex_ = -1;
}

Material* Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0].get();
}

void Renderer::set_sharedMaterial(Material* m) {
    if (materials_.empty())
        materials_.emplace_back(m);
    else
        materials_[0] = m;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& m : materials_) out.push_back(m.get());
    return out;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& ms) {
    materials_.assign(ms.begin(), ms.end());
}

std::vector<Material*> Renderer::materials() {
    // An empty list gets one slot, so material() can always take element 0.
    if (materials_.empty()) materials_.emplace_back(nullptr);
    std::vector<Material*> out;
    for (auto& slot : materials_) {
        Material* m = slot.get();
        // A slot already holding one of this renderer's copies is kept, so repeated calls return
        // the same pointers until a slot is set anew.
        bool own = std::any_of(instances_.begin(), instances_.end(),
                               [&](const auto& i) { return i.get() == m; });
        if (!own) {
            const Material* source = m ? m : DefaultMaterial();
            instances_.push_back(source->Clone());
            slot = instances_.back().get();
        }
        out.push_back(slot.get());
    }
    return out;
}

Material* Renderer::material() {
    return materials()[0];
}

Bounds Renderer::bounds() const {
    return Bounds(transform()->position(), Vector3::zero());
}

Color Renderer::GetColor() const {
    // Reads without copying, whereas SetColor goes through material() and so makes the copy first.
    const Material* m = DrawMaterial(0);
    return m->color();
}

void Renderer::SetColor(const Color& c) {
    material()->set_color(c);
}

const Material* Renderer::DrawMaterial(size_t slot) const {
    const Material* m = slot < materials_.size() ? materials_[slot].get() : nullptr;
    return m ? m : DefaultMaterial();
}

const Material* Renderer::DefaultMaterial() const {
    return DefaultLitMaterial();
}

DrawItem Renderer::MakeItem(const Mesh* mesh, int subMesh, const Material* m,
                            const Matrix4x4& model, Vector3 center) const {
    // joints, worldBounds and doubleSided keep their defaults; callers that need them set them
    // afterwards.
    DrawItem item;
    item.mesh = mesh;
    item.subMesh = subMesh;
    item.material = m;
    item.model = model;
    item.center = center;
    item.sortingOrder = sortingOrder;
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    return item;
}

}  // namespace platform
