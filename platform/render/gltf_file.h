#pragma once
#include <tiny_gltf.h>

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/render/mesh.h"

// What every reader of glTF 2.0 files shares: opening a file, reading its accessors, walking its
// nodes and mirroring its right-handed frame into the engine's left-handed one (X is negated,
// so a model authored +Y up and +Z forward stays that way).
namespace platform::gltf {

// Images left encoded, or dropped when the reader has no use for them.
enum class Images { Keep, Skip };

// Reads a .gltf (with its buffers) or .glb file. Buffers and images named by a path must lie in
// the file's own folder. Encoded image bytes stay in Image::image, decoded by whoever needs them
// (images held in a buffer view keep only their view). False, with the reason, on any fault.
bool ReadFile(const std::string& file, Images images, tinygltf::Model& model, std::string& error);

// An accessor's float (or normalised integer) components, `want` per element; missing
// components read as 1 (a vec3 colour's alpha). Empty, with the reason, when it does not fit.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessor, int want,
                              std::string& error);

// The same for unnormalised small integers (joint indices), as numbers.
std::vector<float> ReadWholeNumbers(const tinygltf::Model& model, int accessor, int want,
                                    std::string& error);

// The bytes of a buffer view, checked against its buffer; null with the reason when they lie
// outside it.
const unsigned char* ViewBytes(const tinygltf::Model& model, int view, size_t& length,
                               std::string& error);

// The top nodes: the default scene's, or every node that is nobody's child without a scene.
std::vector<int> RootNodes(const tinygltf::Model& model);
// Each node's parent (−1 at the top); false with the reason when the tree is not a tree.
bool NodeParents(const tinygltf::Model& model, std::vector<int>& parents, std::string& error);
// A node's name as its object is called: its own, or "node<i>" when it has none.
std::string NodeName(const tinygltf::Model& model, int node);
// The path of names from the top node down to this one ("body/arm_r").
std::string NodePath(const tinygltf::Model& model, const std::vector<int>& parents, int node);

glm::mat4 LocalMatrix(const tinygltf::Node& node);

// The engine frame's view of file values.
inline Vector3 MirrorPosition(float x, float y, float z) {
    return {-x, y, z};
}
inline Quaternion MirrorRotation(float x, float y, float z, float w) {
    return {x, -y, -z, w};
}

// A node's local pose in the engine frame.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};
Pose LocalPose(const tinygltf::Node& node);

// Triangle primitives gathered into one mesh, one sub-mesh per glTF material in order of first
// use, placed by a matrix of the file's frame and mirrored into the engine's. Joints and
// weights (JOINTS_0, WEIGHTS_0) are kept as bone weights, the weights summing to 1.
class MeshBuilder {
public:
    explicit MeshBuilder(const tinygltf::Model& model) : model_(model) {}
    // Points and lines are skipped; false with the reason on a damaged primitive.
    bool AddPrimitive(const tinygltf::Primitive& primitive, const glm::mat4& placement,
                      std::string& error);
    bool empty() const { return vertices_.empty() || subMeshes_.empty(); }
    // The glTF material of each sub-mesh (−1 for none).
    const std::vector<int>& materials() const { return materials_; }
    std::unique_ptr<Mesh> Build(const std::string& name);

private:
    std::vector<int>& SubMeshFor(int material);
    const tinygltf::Model& model_;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> weights_;
    bool anyNormals_ = false, anyUvs_ = false, anyColors_ = false, anyWeights_ = false;
    std::vector<int> materials_;
    std::vector<std::vector<int>> subMeshes_;
};

}  // namespace platform::gltf
