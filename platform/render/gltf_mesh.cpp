#include "platform/render/gltf_mesh.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace platform {

namespace {

// Textures belong to materials, which the engine reads from its own files: skip decoding them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

float Normalised(const unsigned char* p, int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(*p) / 255.0f;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return static_cast<float>(v) / 65535.0f;
        }
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        default:
            return 4;
    }
}

// Reads an accessor of float (or normalised unsigned) components, `want` per element (missing
// components read as 1, which is what a vec3 colour's alpha needs). Empty when the accessor
// does not fit its buffer.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int want,
                              std::string& error) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        error = "accessor " + std::to_string(index) + " does not exist";
        return {};
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    int size = ComponentSize(a.componentType);
    bool readable = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                    (a.normalized && (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                      a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
    if (have <= 0 || !readable || a.sparse.isSparse || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = "accessor " + std::to_string(index) + " has a layout this reader does not take";
        return {};
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
        return {};
    }
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(have * size);
    size_t start = view.byteOffset + a.byteOffset;
    size_t element = static_cast<size_t>(have * size);
    if (a.count > 0 && (start + stride * (a.count - 1) + element > data.size() ||
                        a.byteOffset + stride * (a.count - 1) + element > view.byteLength)) {
        error = "accessor " + std::to_string(index) + " runs past its buffer";
        return {};
    }
    std::vector<float> out(a.count * static_cast<size_t>(want), 1.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < std::min(have, want); ++c)
            out[i * static_cast<size_t>(want) + static_cast<size_t>(c)] =
                Normalised(p + c * size, a.componentType);
    }
    return out;
}

bool ReadIndices(const tinygltf::Model& model, int index, size_t vertexCount, std::vector<int>& out,
                 std::string& error) {
    if (index < 0) {  // unindexed: every three vertices make a triangle
        for (size_t i = 0; i + 2 < vertexCount; i += 3)
            out.insert(out.end(),
                       {static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
        return true;
    }
    if (index >= static_cast<int>(model.accessors.size())) {
        error = "index accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    int size = ComponentSize(a.componentType);
    bool integral = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                    a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                    a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    if (!integral || a.type != TINYGLTF_TYPE_SCALAR || a.sparse.isSparse || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = "index accessor " + std::to_string(index) + " is not a list of whole numbers";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
        return false;
    }
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    size_t start = view.byteOffset + a.byteOffset;
    size_t last = stride * (a.count - 1) + static_cast<size_t>(size);
    if (a.count > 0 && (start + last > data.size() || a.byteOffset + last > view.byteLength)) {
        error = "index accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    for (size_t i = 0; i + 2 < a.count; i += 3) {
        int tri[3];
        for (size_t k = 0; k < 3; ++k) {
            const unsigned char* p = data.data() + start + stride * (i + k);
            uint32_t v = 0;
            if (size == 1)
                v = *p;
            else if (size == 2) {
                uint16_t s;
                std::memcpy(&s, p, 2);
                v = s;
            } else {
                std::memcpy(&v, p, 4);
            }
            if (v >= vertexCount) {
                error = "index " + std::to_string(v) + " is outside the " +
                        std::to_string(vertexCount) + " vertices";
                return false;
            }
            tri[k] = static_cast<int>(v);
        }
        // Mirroring X turns counter-clockwise fronts clockwise, as the engine wants them, only
        // if the order is reversed as well.
        out.insert(out.end(), {tri[0], tri[2], tri[1]});
    }
    return true;
}

glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

struct Collector {
    const tinygltf::Model& model;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    bool anyNormals = false, anyUvs = false, anyColors = false;
    std::vector<int> materials;  // glTF material of each sub-mesh
    std::vector<std::vector<int>> subMeshes;
    std::string error;

    std::vector<int>& SubMeshFor(int material) {
        auto at = std::find(materials.begin(), materials.end(), material);
        if (at != materials.end()) return subMeshes[static_cast<size_t>(at - materials.begin())];
        materials.push_back(material);
        return subMeshes.emplace_back();
    }

    bool AddPrimitive(const tinygltf::Primitive& prim, const glm::mat4& world) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines draw nothing
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        if (attr("POSITION") < 0) {
            error = "a primitive has no POSITION";
            return false;
        }
        std::vector<float> pos = ReadFloats(model, attr("POSITION"), 3, error);
        if (!error.empty()) return false;
        size_t n = pos.size() / 3;
        std::vector<float> nor, uv, col;
        if (attr("NORMAL") >= 0) nor = ReadFloats(model, attr("NORMAL"), 3, error);
        if (attr("TEXCOORD_0") >= 0) uv = ReadFloats(model, attr("TEXCOORD_0"), 2, error);
        if (attr("COLOR_0") >= 0) col = ReadFloats(model, attr("COLOR_0"), 4, error);
        if (!error.empty()) return false;
        if ((!nor.empty() && nor.size() != n * 3) || (!uv.empty() && uv.size() != n * 2) ||
            (!col.empty() && col.size() != n * 4)) {
            error = "a primitive's attributes differ in length";
            return false;
        }
        std::vector<int> local;
        if (!ReadIndices(model, prim.indices, n, local, error)) return false;

        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < n; ++i) {
            glm::vec4 p = world * glm::vec4(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], 1.0f);
            vertices.push_back({-p.x, p.y, p.z});
            Vector3 normal;
            if (!nor.empty()) {
                glm::vec3 q = normalMatrix * glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
                normal = Vector3(-q.x, q.y, q.z).normalized();
            }
            normals.push_back(normal);
            // glTF's v runs down the image; GL's runs up.
            uvs.push_back(uv.empty() ? Vector2() : Vector2(uv[i * 2], 1.0f - uv[i * 2 + 1]));
            colors.push_back(
                col.empty() ? Color::white()
                            : Color(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]));
        }
        anyNormals |= !nor.empty();
        anyUvs |= !uv.empty();
        anyColors |= !col.empty();
        std::vector<int>& tris = SubMeshFor(prim.material);
        for (int i : local) tris.push_back(base + i);
        return true;
    }

    bool AddNode(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
            error = "node " + std::to_string(index) + " does not exist or nests too deep";
            return false;
        }
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
        glm::mat4 world = parent * LocalMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                error = "node " + std::to_string(index) + " names a missing mesh";
                return false;
            }
            for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                if (!AddPrimitive(prim, world)) return false;
        }
        for (int child : node.children)
            if (!AddNode(child, world, depth + 1)) return false;
        return true;
    }
};

}  // namespace

std::unique_ptr<Mesh> LoadGltfMesh(const std::string& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                     : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) {
        err.erase(std::remove(err.begin(), err.end(), '\n'), err.end());
        error = file + ": not a readable glTF file" + (err.empty() ? "" : " (" + err + ")");
        return nullptr;
    }
    Collector c{model};
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        size_t scene =
            model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                ? static_cast<size_t>(model.defaultScene)
                : 0;
        roots = model.scenes[scene].nodes;
    } else {
        // No scene: every node that is nobody's child is a root.
        std::vector<bool> child(model.nodes.size(), false);
        for (const auto& n : model.nodes)
            for (int k : n.children)
                if (k >= 0 && k < static_cast<int>(child.size()))
                    child[static_cast<size_t>(k)] = true;
        for (size_t i = 0; i < child.size(); ++i)
            if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) {
        if (!c.AddNode(r, glm::mat4(1.0f), 0)) {
            error = file + ": " + c.error;
            return nullptr;
        }
    }
    if (c.vertices.empty() || c.subMeshes.empty()) {
        error = file + ": holds no triangles";
        return nullptr;
    }
    std::string name = file.substr(file.find_last_of('/') + 1);
    auto mesh = std::make_unique<Mesh>(name.substr(0, name.find('.')));
    mesh->SetVertices(std::move(c.vertices));
    if (c.anyUvs) mesh->SetUVs(std::move(c.uvs));
    if (c.anyColors) mesh->SetColors(std::move(c.colors));
    mesh->set_subMeshCount(static_cast<int>(c.subMeshes.size()));
    for (size_t s = 0; s < c.subMeshes.size(); ++s)
        mesh->SetTriangles(std::move(c.subMeshes[s]), static_cast<int>(s));
    if (c.anyNormals)
        mesh->SetNormals(std::move(c.normals));
    else
        mesh->RecalculateNormals();
    return mesh;
}

}  // namespace platform
