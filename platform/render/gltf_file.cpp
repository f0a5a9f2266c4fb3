/*
 * Reads glTF files through tinygltf and turns their contents into checked floats, node paths,
 * poses and meshes. ReadFile fills the model, with file access routed through callbacks that keep
 * it inside the model's folder. Accessor reads then go through AccessorData and ViewBytes, which
 * check ranges before a byte is touched. Node matrices stay in the file's frame, while LocalPose
 * and MeshBuilder mirror what they hand out. MeshBuilder gathers primitives through AddPrimitive,
 * and Build, called last, moves them into a mesh.
 */
#include "platform/render/gltf_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/file_reader.h"

namespace platform::gltf {

namespace {

// No model of a phone game comes near this; a bigger file is damage or a wrong path.
constexpr size_t kMaxFileBytes = size_t{128} << 20;

namespace fs = std::filesystem;

// Files a model names must stay in its folder: a path in a file is outside input.
bool Inside(const std::string& file, const fs::path& folder) {
    // Resolving links and ".." first means the comparison sees where the path really leads. It
    // goes by whole path parts: for the folder /m/car, /m/car/a.bin is inside, but /m/cart/a.bin
    // differs at the second name and is not.
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::path(file), ec);
    if (ec) return false;
    auto [end, at] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
    return end == folder.end();
}

// Carries the model's folder through the library's untyped user pointer to ReadWholeFile.
struct Folder {
    fs::path path;
};

// Whether a file may be read is ReadWholeFile's to say, with its reason.
bool FileExists(const std::string& file, void*) {
    // The error code form keeps a failed lookup from throwing through the library; it simply
    // counts as no file.
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Names stay exactly as written, so nothing such as a variable or ~ is expanded in them.
std::string ExpandFilePath(const std::string& file, void*) {
    return file;
}

// Both the model itself and the buffers it names come through here, so the folder and size limits
// hold for each. Reasons are appended, each ending in "; ", and ReadFile trims the last one.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* user) {
    if (!Inside(file, static_cast<Folder*>(user)->path)) {
        *err += "the file " + file + " lies outside the model's folder; ";
        return false;
    }
    std::string why;
    if (FileReader::ReadBytes(file, *out, why, kMaxFileBytes)) return true;
    *err += file + ": " + why + "; ";
    return false;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    *err += "models are never written";
    return false;
}

// Keeps the encoded bytes; a buffer view image keeps nothing, as the library hands it bytes
// it has not checked against the buffer.
bool KeepEncoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // Bytes of an image in a buffer view can be had through ViewBytes, which does check the range.
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// Reports success without storing anything, so a load that has no use for images does not fail
// over them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

// A component as a number; normalised integers map onto [0, 1] or [−1, 1].
float Component(const unsigned char* p, int componentType, bool normalised) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return static_cast<float>(*p) / (normalised ? 255.0f : 1.0f);
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            // The flag is not consulted for signed types, because ReadComponents lets them through
            // only when they are normalised. -128 / 127 falls just below -1, hence the clamp.
            return std::max(static_cast<float>(static_cast<int8_t>(*p)) / 127.0f, -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            // Copied rather than cast, as offsets and strides from the file need not leave the
            // value aligned.
            std::memcpy(&v, p, 2);
            return static_cast<float>(v) / (normalised ? 65535.0f : 1.0f);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return std::max(static_cast<float>(v) / 32767.0f, -1.0f);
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
        // Floats and 32-bit integers take four bytes.
        default:
            return 4;
    }
}

// Where an accessor's elements start in its buffer and how far apart they lie; null with the
// reason when any element would fall outside its view or buffer.
const unsigned char* AccessorData(const tinygltf::Model& model, const tinygltf::Accessor& a,
                                  size_t element, size_t& stride, const std::string& label,
                                  std::string& error) {
    if (a.sparse.isSparse || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = label + " has a layout this reader does not take";
        return nullptr;
    }
    size_t length = 0;
    const unsigned char* view = ViewBytes(model, a.bufferView, length, error);
    if (!view) return nullptr;
    stride = model.bufferViews[static_cast<size_t>(a.bufferView)].byteStride;
    // A stride of 0 means the elements are packed with no gap.
    if (!stride) stride = element;
    size_t room = a.byteOffset <= length ? length - a.byteOffset : 0;
    // The last element needs only its own size, not a full stride. Ten elements of 12 bytes at
    // stride 16 need 9 * 16 + 12 = 156 bytes: with 156, (156 - 12) / 16 = 9 passes, with 155 it
    // gives 8 and fails. Dividing instead of multiplying keeps a huge count from overflowing.
    if (a.count > 0 && (room < element || (room - element) / stride < a.count - 1)) {
        error = label + " runs past its buffer";
        return nullptr;
    }
    return view + a.byteOffset;
}

bool ReadIndices(const tinygltf::Model& model, int index, size_t vertexCount, std::vector<int>& out,
                 std::string& error) {
    if (index < 0) {  // unindexed: every three vertices make a triangle
        for (size_t i = 0; i + 2 < vertexCount; i += 3)
            out.insert(out.end(),
                       {static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
        return true;
    }
    std::string label = "index accessor " + std::to_string(index);
    if (index >= static_cast<int>(model.accessors.size())) {
        error = label + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    int size = ComponentSize(a.componentType);
    // Signed and float types are refused, so the reads below need to handle only unsigned values
    // of one, two or four bytes.
    bool integral = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                    a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                    a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    if (!integral || a.type != TINYGLTF_TYPE_SCALAR) {
        error = label + " is not a list of whole numbers";
        return false;
    }
    size_t stride = 0;
    const unsigned char* data =
        AccessorData(model, a, static_cast<size_t>(size), stride, label, error);
    if (!data) return false;
    // Indices that do not fill a last triangle are dropped: seven indices give two triangles.
    // Adding 2 to i, not taking it from the count, avoids wrapping when the count is below 2.
    for (size_t i = 0; i + 2 < a.count; i += 3) {
        int tri[3];
        for (size_t k = 0; k < 3; ++k) {
            const unsigned char* p = data + stride * (i + k);
            uint32_t v = 0;
            if (size == 1) {
                v = *p;
            } else if (size == 2) {
                uint16_t s;
                std::memcpy(&s, p, 2);
                v = s;
            } else {
                std::memcpy(&v, p, 4);
            }
            // Checked against this primitive's own vertices, before AddPrimitive shifts the index
            // to its place in the whole mesh.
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

}  // namespace

// Loads a .glb as binary and anything else as JSON text. On failure the model may be partly filled
// and should not be used.
bool ReadFile(const std::string& file, Images images, tinygltf::Model& model, std::string& error) {
    std::error_code ec;
    Folder folder{fs::weakly_canonical(fs::path(file), ec).parent_path()};
    tinygltf::TinyGLTF loader;
    // The callbacks hold the address of the local folder, which therefore has to live until
    // loading is done.
    loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, &folder});
    loader.SetImageLoader(images == Images::Keep ? KeepEncoded : SkipImage, nullptr);
    std::string err, warn;
    bool ok = false;
    // When the path is no file to read, err says what it is: missing, a folder, too large.
    if (FileReader::CheckReadable(file, err, kMaxFileBytes))
        ok = file.ends_with(".glb") ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                                    : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) {
        // Library messages may span lines, and the joined reasons end in "; ". Both are tidied so
        // that the error fits in one line.
        std::replace(err.begin(), err.end(), '\n', ' ');
        while (!err.empty() && (err.back() == ' ' || err.back() == ';')) err.pop_back();
        error = "not a readable glTF file" + (err.empty() ? "" : " (" + err + ")");
    }
    return ok;
}

// Returns a pointer into the model's own buffer, good only while the model lives and that buffer
// is not changed. The length is set only on success.
const unsigned char* ViewBytes(const tinygltf::Model& model, int index, size_t& length,
                               std::string& error) {
    if (index < 0 || index >= static_cast<int>(model.bufferViews.size())) {
        error = "buffer view " + std::to_string(index) + " does not exist";
        return nullptr;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(index)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = "buffer view " + std::to_string(index) + " names no buffer";
        return nullptr;
    }
    const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // The offset is tested first so the subtraction cannot wrap, and subtracting avoids a sum that
    // could. In a buffer of 100 bytes, a view at offset 40 may be up to 60 long.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
        error = "buffer view " + std::to_string(index) + " runs past its buffer";
        return nullptr;
    }
    length = view.byteLength;
    return data.data() + view.byteOffset;
}

namespace {
// Gives exactly want floats for each element, whatever number the accessor has. Failure returns an
// empty list with the error set; success leaves the error as it was, so callers can make several
// reads and check once.
std::vector<float> ReadComponents(const tinygltf::Model& model, int index, int want,
                                  bool wholeNumbers, std::string& error) {
    std::string label = "accessor " + std::to_string(index);
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        error = label + " does not exist";
        return {};
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    int size = ComponentSize(a.componentType);
    bool small = a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT &&
                 a.componentType != TINYGLTF_COMPONENT_TYPE_INT &&
                 a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT;
    bool unsignedSmall = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                         a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    // Whole numbers must be unsigned and not normalised. Otherwise only floats and normalised
    // small integers are taken, so plain 32-bit integers are never read as if they were floats.
    bool readable =
        wholeNumbers ? unsignedSmall && !a.normalized
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || (small && a.normalized);
    if (have <= 0 || !readable) {
        error = label + " has a layout this reader does not take";
        return {};
    }
    size_t stride = 0;
    // The element size counts all the components present, even those beyond want, since packed
    // elements are that far apart.
    const unsigned char* data =
        AccessorData(model, a, static_cast<size_t>(have * size), stride, label, error);
    if (!data) return {};
    // Filling with 1 supplies missing components: an RGB colour read with want = 4 comes out
    // opaque. Extra components are skipped, so a four-part element read with want = 3 loses its
    // last.
    std::vector<float> out(a.count * static_cast<size_t>(want), 1.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data + stride * i;
        for (int c = 0; c < std::min(have, want); ++c)
            out[i * static_cast<size_t>(want) + static_cast<size_t>(c)] =
                Component(p + c * size, a.componentType, !wholeNumbers);
    }
    return out;
}
}  // namespace

std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int want,
                              std::string& error) {
    return ReadComponents(model, index, want, false, error);
}

// For joint indices. They come back as floats without loss, since a float holds every whole number
// up to 65535 exactly.
std::vector<float> ReadWholeNumbers(const tinygltf::Model& model, int index, int want,
                                    std::string& error) {
    return ReadComponents(model, index, want, true, error);
}

// Uses the default scene, or the first one when the default is unset or out of range. Without
// scenes, the roots are the nodes no other node lists: if node 0 of four has children 1 and 2,
// they are 0 and 3.
std::vector<int> RootNodes(const tinygltf::Model& model) {
    if (!model.scenes.empty()) {
        bool valid =
            model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size());
        return model.scenes[valid ? static_cast<size_t>(model.defaultScene) : 0].nodes;
    }
    std::vector<bool> child(model.nodes.size(), false);
    for (const auto& n : model.nodes)
        for (int k : n.children)
            if (k >= 0 && k < static_cast<int>(child.size())) child[static_cast<size_t>(k)] = true;
    std::vector<int> roots;
    for (size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    return roots;
}

// Fills parents with each node's parent, or -1 at the top: if node 0 holds 1 and 2, the result is
// -1, 0, 0. NodePath relies on its success, as its walk up would never end in a loop.
bool NodeParents(const tinygltf::Model& model, std::vector<int>& parents, std::string& error) {
    size_t count = model.nodes.size();
    parents.assign(count, -1);
    for (size_t i = 0; i < count; ++i)
        for (int k : model.nodes[i].children) {
            if (k < 0 || static_cast<size_t>(k) >= count) {
                error = "node " + std::to_string(i) + " names a missing child " + std::to_string(k);
                return false;
            }
            // A child listed twice under the same node is caught here too.
            if (parents[static_cast<size_t>(k)] >= 0 || static_cast<size_t>(k) == i) {
                error = "node " + std::to_string(k) + " has more than one parent";
                return false;
            }
            parents[static_cast<size_t>(k)] = static_cast<int>(i);
        }
    // One parent each leaves only loops to find: a walk up that runs longer than the tree.
    for (size_t i = 0; i < count; ++i) {
        // In a sound tree a node has at most count - 1 ancestors, so passing count steps proves a
        // loop.
        size_t steps = 0;
        for (int p = parents[i]; p >= 0; p = parents[static_cast<size_t>(p)])
            if (++steps > count) {
                error = "node " + std::to_string(i) + " is its own ancestor";
                return false;
            }
    }
    return true;
}

// An unnamed node gets its index, as in "node7". The node must be a valid index.
std::string NodeName(const tinygltf::Model& model, int node) {
    const std::string& name = model.nodes[static_cast<size_t>(node)].name;
    return name.empty() ? "node" + std::to_string(node) : name;
}

// Walks from the node to its top parent, putting each name in front: "hand" becomes "arm/hand",
// then "body/arm/hand".
std::string NodePath(const tinygltf::Model& model, const std::vector<int>& parents, int node) {
    std::string path = NodeName(model, node);
    for (int p = parents[static_cast<size_t>(node)]; p >= 0; p = parents[static_cast<size_t>(p)])
        path = NodeName(model, p) + "/" + path;
    return path;
}

// The node's placement relative to its parent, still in the file's frame. A full matrix wins over
// separate parts, and an absent part leaves the identity.
glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    // Each step multiplies on the right, so a point is scaled first, then rotated, then moved.
    // Another order would let the scale stretch the translation.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // The file stores x, y, z, w, while this quaternion constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// The same placement as LocalMatrix, but split into parts and mirrored into the engine's frame. A
// part the node lacks keeps the default of Pose.
Pose LocalPose(const tinygltf::Node& n) {
    Pose pose;
    auto f = [](double v) { return static_cast<float>(v); };
    if (n.matrix.size() == 16) {
        // A matrix splits into the parts a transform holds; shear, which none can hold, is lost.
        glm::vec3 scale, translation, skew;
        glm::quat rotation;
        glm::vec4 perspective;
        // A matrix that cannot be split, such as one with no volume, leaves the default pose; the
        // outputs are used only on success.
        if (glm::decompose(LocalMatrix(n), scale, rotation, translation, skew, perspective)) {
            pose.position = MirrorPosition(translation.x, translation.y, translation.z);
            pose.rotation = MirrorRotation(rotation.x, rotation.y, rotation.z, rotation.w);
            pose.scale = {scale.x, scale.y, scale.z};
        }
        return pose;
    }
    if (n.translation.size() == 3)
        pose.position =
            MirrorPosition(f(n.translation[0]), f(n.translation[1]), f(n.translation[2]));
    if (n.rotation.size() == 4)
        pose.rotation =
            MirrorRotation(f(n.rotation[0]), f(n.rotation[1]), f(n.rotation[2]), f(n.rotation[3]))
                .normalized();
    if (n.scale.size() == 3) pose.scale = {f(n.scale[0]), f(n.scale[1]), f(n.scale[2])};
    return pose;
}

// Finds the material's triangle list or starts one. Both arrays grow together, so entry i of one
// belongs to entry i of the other, and sub-meshes follow the order in which materials first
// appear. Primitives sharing a material share a sub-mesh.
std::vector<int>& MeshBuilder::SubMeshFor(int material) {
    auto at = std::find(materials_.begin(), materials_.end(), material);
    if (at != materials_.end()) return subMeshes_[static_cast<size_t>(at - materials_.begin())];
    materials_.push_back(material);
    return subMeshes_.emplace_back();
}

// Appends one primitive, moved by placement, which is in the file's frame. Every failure returns
// before the first push, so a refused primitive leaves the builder unchanged. The error string
// must be empty on entry.
bool MeshBuilder::AddPrimitive(const tinygltf::Primitive& prim, const glm::mat4& placement,
                               std::string& error) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines draw nothing
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    if (attr("POSITION") < 0) {
        error = "a primitive has no POSITION";
        return false;
    }
    std::vector<float> pos = ReadFloats(model_, attr("POSITION"), 3, error);
    if (!error.empty()) return false;
    size_t n = pos.size() / 3;
    std::vector<float> nor, uv, col;
    if (attr("NORMAL") >= 0) nor = ReadFloats(model_, attr("NORMAL"), 3, error);
    if (attr("TEXCOORD_0") >= 0) uv = ReadFloats(model_, attr("TEXCOORD_0"), 2, error);
    if (attr("COLOR_0") >= 0) col = ReadFloats(model_, attr("COLOR_0"), 4, error);
    std::vector<float> joints, weights;
    // Skinning needs both attributes; with only one of them the primitive counts as unskinned.
    if (attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0) {
        joints = ReadWholeNumbers(model_, attr("JOINTS_0"), 4, error);
        if (error.empty()) weights = ReadFloats(model_, attr("WEIGHTS_0"), 4, error);
    }
    if (!error.empty()) return false;
    // The loop below indexes every attribute by vertex, so each one present must cover exactly n
    // vertices.
    if ((!nor.empty() && nor.size() != n * 3) || (!uv.empty() && uv.size() != n * 2) ||
        (!col.empty() && col.size() != n * 4) || joints.size() != weights.size() ||
        (!joints.empty() && joints.size() != n * 4)) {
        error = "a primitive's attributes differ in length";
        return false;
    }
    std::vector<int> local;
    if (!ReadIndices(model_, prim.indices, n, local, error)) return false;

    // The inverse transpose keeps normals upright under uneven scale. Stretching X by 2 turns the
    // slope (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0), which are still
    // perpendicular.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // Taken before the loop adds vertices. With 24 already stored, the local triangle 0, 2, 1
    // becomes 24, 26, 25.
    int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        // The placement is applied before mirroring, because it describes the file's frame.
        glm::vec4 p = placement * glm::vec4(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], 1.0f);
        vertices_.push_back(MirrorPosition(p.x, p.y, p.z));
        Vector3 normal;
        if (!nor.empty()) {
            glm::vec3 q = normalMatrix * glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
            normal = MirrorPosition(q.x, q.y, q.z).normalized();
        }
        normals_.push_back(normal);
        // glTF's v runs down the image; GL's runs up.
        uvs_.push_back(uv.empty() ? Vector2() : Vector2(uv[i * 2], 1.0f - uv[i * 2 + 1]));
        colors_.push_back(col.empty()
                              ? Color::white()
                              : Color(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]));
        // Pushed for unskinned vertices as well, as are default UVs and colours, so the arrays
        // stay in step when primitives carry different attributes.
        BoneWeight w;
        if (!joints.empty()) {
            float sum = 0;
            for (size_t k = 0; k < 4; ++k) {
                float v = weights[i * 4 + k];
                // Negative, infinite and NaN weights count as none, so they cannot spoil the sum.
                // Weights 2, 1, 1, 0 then become 0.5, 0.25, 0.25, 0.
                w.weight[k] = std::isfinite(v) && v > 0 ? v : 0;
                sum += w.weight[k];
            }
            // A joint without weight points at bone 0, so no index past the skin is ever read.
            for (size_t k = 0; k < 4; ++k) {
                w.weight[k] = sum > 0 ? w.weight[k] / sum : 0;
                w.boneIndex[k] = w.weight[k] > 0 ? static_cast<int>(joints[i * 4 + k]) : 0;
            }
        }
        weights_.push_back(w);
    }
    // Set once any primitive has the attribute; Build hands over UVs, colours and bone weights
    // only if their flag is set.
    anyWeights_ |= !joints.empty();
    anyNormals_ |= !nor.empty();
    anyUvs_ |= !uv.empty();
    anyColors_ |= !col.empty();
    std::vector<int>& tris = SubMeshFor(prim.material);
    for (int i : local) tris.push_back(base + i);
    return true;
}

// Moves the gathered arrays into the mesh, so the builder is spent after one call.
std::unique_ptr<Mesh> MeshBuilder::Build(const std::string& name) {
    auto mesh = std::make_unique<Mesh>(name);
    mesh->SetVertices(std::move(vertices_));
    if (anyUvs_) mesh->SetUVs(std::move(uvs_));
    if (anyColors_) mesh->SetColors(std::move(colors_));
    if (anyWeights_) mesh->SetBoneWeights(std::move(weights_));
    // The sub-mesh count is set before the lists are assigned to their slots.
    mesh->set_subMeshCount(static_cast<int>(subMeshes_.size()));
    for (size_t s = 0; s < subMeshes_.size(); ++s)
        mesh->SetTriangles(std::move(subMeshes_[s]), static_cast<int>(s));
    // Comes last because recalculating normals needs both the vertices and the triangles in place.
    if (anyNormals_)
        mesh->SetNormals(std::move(normals_));
    else
        mesh->RecalculateNormals();
    return mesh;
}

}  // namespace platform::gltf
