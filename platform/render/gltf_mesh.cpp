/*
 * Flattens a glTF node tree into one mesh. LoadGltfMesh reads the model without images and sends
 * each root through AddNode, which multiplies matrices on the way down and hands primitives to the
 * single MeshBuilder of the whole walk. The first error anywhere abandons the mesh and gains the
 * file's name on its way out.
 */
#include "platform/render/gltf_mesh.h"

#include "platform/render/gltf_file.h"

namespace platform {

namespace {

bool AddNode(const tinygltf::Model& model, int index, const glm::mat4& parent, int depth,
             gltf::MeshBuilder& builder, std::string& error) {
    // Roots start at depth 0. The limit also ends the recursion when children form a loop.
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
        error = "node " + std::to_string(index) + " does not exist or nests too deep";
        return false;
    }
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    glm::mat4 world = parent * gltf::LocalMatrix(node);
    if (node.mesh >= 0) {
        if (node.mesh >= static_cast<int>(model.meshes.size())) {
            error = "node " + std::to_string(index) + " names a missing mesh";
            return false;
        }
        for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
            if (!builder.AddPrimitive(prim, world, error)) return false;
    }
    for (int child : node.children)
        if (!AddNode(model, child, world, depth + 1, builder, error)) return false;
    return true;
}

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& file, std::string& error) {
    tinygltf::Model model;
    if (!gltf::ReadFile(file, gltf::Images::Skip, model, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    gltf::MeshBuilder builder(model);
    for (int r : gltf::RootNodes(model)) {
        if (!AddNode(model, r, glm::mat4(1.0f), 0, builder, error)) {
            error = file + ": " + error;
            return nullptr;
        }
    }
    if (builder.empty()) {
        error = file + ": holds no triangles";
        return nullptr;
    }
    // "props/rock.v2.glb" gives "rock": without a slash, npos + 1 wraps to 0 and the whole string
    // is kept.
    std::string name = file.substr(file.find_last_of('/') + 1);
    return builder.Build(name.substr(0, name.find('.')));
}

}  // namespace platform
