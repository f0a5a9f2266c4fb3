#include "platform/render/gltf_model.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/render/gltf_file.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

namespace {

constexpr int kGlClampToEdge = 33071;
constexpr int kGlNearest = 9728;

std::unique_ptr<Texture2D> DecodeImage(const tinygltf::Model& model, size_t index,
                                       const std::string& file) {
    const tinygltf::Image& image = model.images[index];
    std::string label = file + ": image " + std::to_string(index);
    const unsigned char* bytes = image.image.data();
    size_t size = image.image.size();
    std::string error;
    if (image.bufferView >= 0) bytes = gltf::ViewBytes(model, image.bufferView, size, error);
    if (!bytes || size == 0) {
        Debug::LogError(label + ": " + (error.empty() ? "no image data could be read" : error));
        return nullptr;
    }
    auto texture = Texture2D::Decode(bytes, size, label);
    if (texture) texture->name = image.name.empty() ? "image" + std::to_string(index) : image.name;
    return texture;
}

void ApplySampler(const tinygltf::Model& model, const tinygltf::Texture& t, Texture2D& texture) {
    if (t.sampler < 0 || t.sampler >= static_cast<int>(model.samplers.size())) return;
    const tinygltf::Sampler& s = model.samplers[static_cast<size_t>(t.sampler)];
    if (s.wrapS == kGlClampToEdge && s.wrapT == kGlClampToEdge)
        texture.wrapMode = TextureWrapMode::Clamp;
    if (s.magFilter == kGlNearest) texture.filterMode = FilterMode::Point;
}

std::unique_ptr<Material> MakeMaterial(const tinygltf::Model& model, size_t index,
                                       const GltfModel& out) {
    const tinygltf::Material& src = model.materials[index];
    bool blend = src.alphaMode == "BLEND";
    auto m = std::make_unique<Material>(blend ? ShaderKind::LitTransparent : ShaderKind::Lit);
    m->name = src.name.empty() ? "material" + std::to_string(index) : src.name;
    const std::vector<double>& f = src.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        m->set_color(Color(static_cast<float>(f[0]), static_cast<float>(f[1]),
                           static_cast<float>(f[2]), static_cast<float>(f[3])));
    if (src.doubleSided) m->cull = CullMode::Off;
    int t = src.pbrMetallicRoughness.baseColorTexture.index;
    if (t >= 0 && t < static_cast<int>(model.textures.size())) {
        int image = model.textures[static_cast<size_t>(t)].source;
        if (image >= 0 && image < static_cast<int>(out.textures.size()) &&
            out.textures[static_cast<size_t>(image)])
            m->set_mainTexture(out.textures[static_cast<size_t>(image)].get());
    }
    return m;
}

// Builds each mesh once, with its sub-meshes' materials.
bool ReadMeshes(const tinygltf::Model& model, GltfModel& out, std::string& error) {
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const tinygltf::Mesh& src = model.meshes[i];
        gltf::MeshBuilder builder(model);
        for (const auto& prim : src.primitives)
            if (!builder.AddPrimitive(prim, glm::mat4(1.0f), error)) {
                error = "mesh " + std::to_string(i) + ": " + error;
                return false;
            }
        std::vector<Material*> slots;
        for (int m : builder.materials())
            slots.push_back(m >= 0 && m < static_cast<int>(out.materials.size())
                                ? out.materials[static_cast<size_t>(m)].get()
                                : nullptr);
        // A mesh of points or lines only draws nothing: its nodes get no renderer.
        bool drawable = !builder.empty();
        out.meshes.push_back(
            drawable ? builder.Build(src.name.empty() ? "mesh" + std::to_string(i) : src.name)
                     : nullptr);
        out.meshMaterials.push_back(std::move(slots));
    }
    return true;
}

bool ReadNodes(const tinygltf::Model& model, GltfModel& out, std::string& error) {
    std::vector<int> parents;
    if (!gltf::NodeParents(model, parents, error)) return false;
    // Depth first from the top nodes, so parents come before their children.
    std::vector<std::pair<int, int>> stack;  // file node, parent's place in out.nodes
    std::vector<int> roots = gltf::RootNodes(model);
    for (int r : roots)
        if (r >= 0 && r < static_cast<int>(parents.size()) &&
            parents[static_cast<size_t>(r)] >= 0) {
            error = "the scene's node " + std::to_string(r) + " is another node's child";
            return false;
        }
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, -1});
    std::vector<bool> seen(model.nodes.size(), false);
    while (!stack.empty()) {
        auto [index, parent] = stack.back();
        stack.pop_back();
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) ||
            seen[static_cast<size_t>(index)]) {
            error = "node " + std::to_string(index) + " does not exist or is placed twice";
            return false;
        }
        seen[static_cast<size_t>(index)] = true;
        const tinygltf::Node& src = model.nodes[static_cast<size_t>(index)];
        if (src.mesh >= static_cast<int>(model.meshes.size())) {
            error = "node " + std::to_string(index) + " names a missing mesh";
            return false;
        }
        gltf::Pose pose = gltf::LocalPose(src);
        out.nodes.push_back(GltfModel::Node{gltf::NodeName(model, index), parent, pose.position,
                                            pose.rotation, pose.scale, src.mesh});
        int place = static_cast<int>(out.nodes.size()) - 1;
        for (auto c = src.children.rbegin(); c != src.children.rend(); ++c)
            stack.push_back({*c, place});
    }
    return true;
}

}  // namespace

std::unique_ptr<GltfModel> GltfModel::Load(const std::string& file, std::string& error) {
    tinygltf::Model model;
    if (!gltf::ReadFile(file, gltf::Images::Keep, model, error)) return nullptr;
    auto out = std::make_unique<GltfModel>();
    for (size_t i = 0; i < model.images.size(); ++i)
        out->textures.push_back(DecodeImage(model, i, file));
    for (const tinygltf::Texture& t : model.textures)
        if (t.source >= 0 && t.source < static_cast<int>(out->textures.size()) &&
            out->textures[static_cast<size_t>(t.source)])
            ApplySampler(model, t, *out->textures[static_cast<size_t>(t.source)]);
    for (size_t i = 0; i < model.materials.size(); ++i)
        out->materials.push_back(MakeMaterial(model, i, *out));
    if (!ReadMeshes(model, *out, error) || !ReadNodes(model, *out, error)) return nullptr;
    if (!model.skins.empty())
        Debug::LogError(file + ": skinned meshes are not supported yet; the file's " +
                        std::to_string(model.skins.size()) +
                        " skin(s) are left out and their meshes draw unskinned, in the pose "
                        "they were modelled in");
    return out;
}

GameObject* GltfModel::BuildTree(Scene& scene) const {
    GameObject* root = scene.CreateObject(name);
    std::vector<Transform*> made;
    made.reserve(nodes.size());
    for (const Node& n : nodes) {
        GameObject* go = scene.CreateObject(n.name);
        Transform* t = go->transform();
        t->SetParent(n.parent < 0 ? root->transform() : made[static_cast<size_t>(n.parent)], false);
        t->set_localPosition(n.position);
        t->set_localRotation(n.rotation);
        t->set_localScale(n.scale);
        made.push_back(t);
        if (n.mesh < 0 || !meshes[static_cast<size_t>(n.mesh)]) continue;
        go->AddComponent<MeshFilter>()->set_sharedMesh(meshes[static_cast<size_t>(n.mesh)].get());
        go->AddComponent<MeshRenderer>()->set_sharedMaterials(
            meshMaterials[static_cast<size_t>(n.mesh)]);
    }
    return root;
}

}  // namespace platform
