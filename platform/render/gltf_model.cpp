/*
 * Turns a glTF file into a shared asset and the asset into object trees. Load runs in a fixed
 * order because each step points into the results of earlier ones: textures, materials, meshes,
 * nodes, then skins. Textures, materials, meshes and skins keep the file's numbering, with null or
 * empty entries where something was left out, so file indices work on them directly. Nodes are
 * renumbered parents first, and the places table translates file node numbers for the skins.
 * BuildTree then makes objects in that node order and attaches renderers in a second pass.
 */
#include "platform/render/gltf_model.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/render/builtin_shaders.h"
#include "platform/render/gltf_file.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace platform {

namespace {

constexpr int kGlClampToEdge = 33071;
constexpr int kGlNearest = 9728;

// Null on failure; Load stores the null too, so later images keep their index.
std::unique_ptr<Texture2D> DecodeImage(const tinygltf::Model& model, size_t index,
                                       const std::string& file) {
    const tinygltf::Image& image = model.images[index];
    std::string label = file + ": image " + std::to_string(index);
    const unsigned char* bytes = image.image.data();
    size_t size = image.image.size();
    std::string error;
    // An image in a buffer view is read straight from the model's buffer, and size is replaced by
    // the view's length.
    if (image.bufferView >= 0) bytes = gltf::ViewBytes(model, image.bufferView, size, error);
    if (!bytes || size == 0) {
        Debug::LogError(label + ": " + (error.empty() ? "no image data could be read" : error));
        return nullptr;
    }
    auto texture = Texture2D::Decode(bytes, size, label);
    if (texture) texture->name = image.name.empty() ? "image" + std::to_string(index) : image.name;
    return texture;
}

// The settings go onto the decoded image, so glTF textures that name the same source share them.
void ApplySampler(const tinygltf::Model& model, const tinygltf::Texture& t, Texture2D& texture) {
    if (t.sampler < 0 || t.sampler >= static_cast<int>(model.samplers.size())) return;
    const tinygltf::Sampler& s = model.samplers[static_cast<size_t>(t.sampler)];
    // One wrap mode covers both axes, so clamping is taken over only when S and T both ask for it;
    // a sampler clamping S alone leaves the mode as it was.
    if (s.wrapS == kGlClampToEdge && s.wrapT == kGlClampToEdge)
        texture.wrapMode = TextureWrapMode::Clamp;
    if (s.magFilter == kGlNearest) texture.filterMode = FilterMode::Point;
}

// Needs out.textures filled, since the material gets a plain pointer to a texture that out owns.
std::unique_ptr<Material> MakeMaterial(const tinygltf::Model& model, size_t index,
                                       const GltfModel& out) {
    const tinygltf::Material& src = model.materials[index];
    bool blend = src.alphaMode == "BLEND";
    // Every alpha mode other than BLEND, MASK included, gets the opaque Lit shader.
    auto m = std::make_unique<Material>(blend ? ShaderKind::LitTransparent : ShaderKind::Lit);
    m->name = src.name.empty() ? "material" + std::to_string(index) : src.name;
    const std::vector<double>& f = src.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4)
        m->set_color(Color(static_cast<float>(f[0]), static_cast<float>(f[1]),
                           static_cast<float>(f[2]), static_cast<float>(f[3])));
    if (src.doubleSided) m->cull = CullMode::Off;
    int t = src.pbrMetallicRoughness.baseColorTexture.index;
    if (t >= 0 && t < static_cast<int>(model.textures.size())) {
        // Two steps lead to the picture: the material names a texture, and that texture's source
        // names the image, which is the index into out.textures. An image that failed to decode
        // leaves the material untextured.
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
        // Vertices stay in the mesh's own space, because the node transforms are applied later by
        // the objects of the tree.
        for (const auto& prim : src.primitives)
            if (!builder.AddPrimitive(prim, glm::mat4(1.0f), error)) {
                error = "mesh " + std::to_string(i) + ": " + error;
                return false;
            }
        std::vector<Material*> slots;
        // Slot k belongs to sub-mesh k: builder materials {2, -1} become {materials[2], null}.
        for (int m : builder.materials())
            slots.push_back(m >= 0 && m < static_cast<int>(out.materials.size())
                                ? out.materials[static_cast<size_t>(m)].get()
                                : nullptr);
        // A mesh of points or lines only draws nothing: its nodes get no renderer.
        bool drawable = !builder.empty();
        out.meshes.push_back(
            drawable ? builder.Build(src.name.empty() ? "mesh" + std::to_string(i) : src.name)
                     : nullptr);
        // Pushed for an undrawable mesh as well, so meshMaterials and meshes stay parallel.
        out.meshMaterials.push_back(std::move(slots));
    }
    return true;
}

// places: each file node's place in out.nodes (−1 when not in the tree).
bool ReadNodes(const tinygltf::Model& model, GltfModel& out, std::vector<int>& places,
               std::string& error) {
    places.assign(model.nodes.size(), -1);
    std::vector<int> parents;
    if (!gltf::NodeParents(model, parents, error)) return false;
    // Depth first from the top nodes, so parents come before their children.
    std::vector<std::pair<int, int>> stack;  // file node, parent's place in out.nodes
    std::vector<int> roots = gltf::RootNodes(model);
    // A root that also has a parent would be placed twice, so it is refused here with a clearer
    // message. Root indices out of range pass this test and are caught by the loop below.
    for (int r : roots)
        if (r >= 0 && r < static_cast<int>(parents.size()) &&
            parents[static_cast<size_t>(r)] >= 0) {
            error = "the scene's node " + std::to_string(r) + " is another node's child";
            return false;
        }
    // Pushed in reverse because the stack pops the last entry first: roots {0, 3} go on as 3, 0
    // and come off as 0, 3.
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
        // Checked once here, so that ReadSkin and BuildTree can index meshes with any node.mesh
        // that is not negative.
        if (src.mesh >= static_cast<int>(model.meshes.size())) {
            error = "node " + std::to_string(index) + " names a missing mesh";
            return false;
        }
        gltf::Pose pose = gltf::LocalPose(src);
        // The list's size before the push is the index the node will get, so a parent's place is
        // always smaller than its children's.
        int place = static_cast<int>(out.nodes.size());
        places[static_cast<size_t>(index)] = place;
        // A skin without a mesh is dropped. ReadSkin relies on this when it looks up the mesh of
        // every node that has its skin.
        out.nodes.push_back(GltfModel::Node{gltf::NodeName(model, index), parent, pose.position,
                                            pose.rotation, pose.scale, src.mesh,
                                            src.mesh >= 0 ? src.skin : -1});
        for (auto c = src.children.rbegin(); c != src.children.rend(); ++c)
            stack.push_back({*c, place});
    }
    return true;
}

// Why a skin cannot be played, or empty; fills the skin and its meshes' bind poses when it can.
std::string ReadSkin(const tinygltf::Model& model, size_t index, const std::vector<int>& places,
                     GltfModel& out) {
    const tinygltf::Skin& src = model.skins[index];
    GltfModel::Skin& skin = out.skins[index];
    if (src.joints.size() > static_cast<size_t>(kMaxJoints))
        return "has " + std::to_string(src.joints.size()) + " bones, more than " +
               std::to_string(kMaxJoints);
    for (int joint : src.joints) {
        if (joint < 0 || joint >= static_cast<int>(places.size()) ||
            places[static_cast<size_t>(joint)] < 0)
            return "names bone node " + std::to_string(joint) + ", which is not in the tree";
        // Bones are stored as places in out.nodes, not as file node numbers; vertex bone indices
        // count along this list, so its order must stay that of src.joints.
        skin.bones.push_back(places[static_cast<size_t>(joint)]);
    }
    // Without inverse bind matrices each bone keeps the identity, which is the glTF default.
    std::vector<Matrix4x4> poses(src.joints.size(), Matrix4x4(1.0f));
    if (src.inverseBindMatrices >= 0) {
        std::string error;
        std::vector<float> m = gltf::ReadFloats(model, src.inverseBindMatrices, 16, error);
        if (!error.empty()) return error;
        // Sixteen floats per bone: a skin of 3 bones needs exactly 48.
        if (m.size() != poses.size() * 16) return "has a bind pose per bone missing";
        // The file's matrix between the two mirrors, as its nodes are.
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
        // Vertices are already mirrored, so the right-hand mirror takes them back to the file's
        // frame, the file's matrix applies, and the left-hand one mirrors the result again. A
        // translation of (2, 1, 0) becomes (-2, 1, 0).
        for (size_t j = 0; j < poses.size(); ++j)
            poses[j] = mirror * glm::make_mat4(&m[j * 16]) * mirror;
    }
    for (const GltfModel::Node& node : out.nodes) {
        if (node.skin != static_cast<int>(index)) continue;
        Mesh* mesh = out.meshes[static_cast<size_t>(node.mesh)].get();
        if (!mesh) continue;
        // Bind poses live on the mesh, so one mesh can serve several nodes or skins only while
        // their poses are equal.
        if (!mesh->bindposes.empty() && mesh->bindposes != poses)
            return "shares mesh \"" + mesh->name + "\" with another skin";
        // Influences of zero weight are ignored, so an unused slot may hold any index.
        for (const BoneWeight& w : mesh->boneWeights())
            for (int k = 0; k < 4; ++k)
                if (w.weight[k] > 0 &&
                    (w.boneIndex[k] < 0 || w.boneIndex[k] >= static_cast<int>(poses.size())))
                    return "weighs vertices of \"" + mesh->name + "\" to bone " +
                           std::to_string(w.boneIndex[k]) + " of " + std::to_string(poses.size());
        if (mesh->boneWeights().empty()) return "has a mesh without joints and weights";
        mesh->bindposes = poses;
    }
    return {};
}

}  // namespace

std::unique_ptr<GltfModel> GltfModel::Load(const std::string& file, std::string& error) {
    tinygltf::Model model;
    if (!gltf::ReadFile(file, gltf::Images::Keep, model, error)) return nullptr;
    auto out = std::make_unique<GltfModel>();
    for (size_t i = 0; i < model.images.size(); ++i)
        out->textures.push_back(DecodeImage(model, i, file));
    // Runs after all images are decoded, as a texture may name any of them by its source.
    for (const tinygltf::Texture& t : model.textures)
        if (t.source >= 0 && t.source < static_cast<int>(out->textures.size()) &&
            out->textures[static_cast<size_t>(t.source)])
            ApplySampler(model, t, *out->textures[static_cast<size_t>(t.source)]);
    for (size_t i = 0; i < model.materials.size(); ++i)
        out->materials.push_back(MakeMaterial(model, i, *out));
    std::vector<int> places;
    // Nodes come after meshes because ReadNodes checks mesh indices, and places must be filled
    // before any skin is read. A failure in either discards the whole asset, unlike a failed skin
    // or image.
    if (!ReadMeshes(model, *out, error) || !ReadNodes(model, *out, places, error)) return nullptr;
    out->skins.resize(model.skins.size());
    for (size_t s = 0; s < model.skins.size(); ++s) {
        std::string why = ReadSkin(model, s, places, *out);
        if (why.empty()) continue;
        Debug::LogError(file + ": skin " + std::to_string(s) + " " + why +
                        "; it is left out and its meshes draw unskinned");
        // With the skin removed, BuildTree gives these nodes a plain MeshRenderer. The skin's
        // entry stays in the list, so the numbers of the others hold.
        for (Node& node : out->nodes)
            if (node.skin == static_cast<int>(s)) node.skin = -1;
    }
    return out;
}

GameObject* GltfModel::BuildTree(Scene& scene) const {
    GameObject* root = scene.CreateObject(name);
    std::vector<Transform*> made;
    made.reserve(nodes.size());
    for (const Node& n : nodes) {
        GameObject* go = scene.CreateObject(n.name);
        Transform* t = go->transform();
        // The parent's transform is already in made, because nodes lists parents first. The pose
        // is set after attaching, since its values are relative to that parent.
        t->SetParent(n.parent < 0 ? root->transform() : made[static_cast<size_t>(n.parent)], false);
        t->set_localPosition(n.position);
        t->set_localRotation(n.rotation);
        t->set_localScale(n.scale);
        made.push_back(t);
    }
    // Renderers once every object is there: a skin's bones may come later in the tree.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (n.mesh < 0 || !meshes[static_cast<size_t>(n.mesh)]) continue;
        Mesh* mesh = meshes[static_cast<size_t>(n.mesh)].get();
        GameObject* go = made[i]->gameObject();
        Renderer* renderer = nullptr;
        if (n.skin >= 0) {
            auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
            skinned->set_sharedMesh(mesh);
            // Bones are looked up in made, so each tree is skinned by its own objects while meshes
            // and materials remain the asset's.
            for (int bone : skins[static_cast<size_t>(n.skin)].bones)
                skinned->bones.emplace_back(made[static_cast<size_t>(bone)]);
            renderer = skinned;
        } else {
            go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
            renderer = go->AddComponent<MeshRenderer>();
        }
        // The list has one entry per sub-mesh, in sub-mesh order, for skinned and plain renderers
        // alike.
        renderer->set_sharedMaterials(meshMaterials[static_cast<size_t>(n.mesh)]);
    }
    return root;
}

}  // namespace platform
