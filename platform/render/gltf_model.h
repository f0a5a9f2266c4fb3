#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/quaternion.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace platform {

class GameObject;
class Scene;

// A glTF 2.0 file (.gltf or .glb) read once as an asset: its node tree with local poses in the
// engine's frame, one mesh per glTF mesh (a sub-mesh per material), its materials (base colour
// factor and texture, double-sidedness, blending) and their decoded images. Every object tree
// made from it shares these.
class GltfModel : public Object {
public:
    struct Node {
        std::string name;
        int parent = -1;  // index into nodes, −1 under the model's root object
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
        int mesh = -1;
        int skin = -1;  // index into skins: the mesh is drawn skinned by those bones
    };
    // The bones of a skin, as places in nodes, in the order of its meshes' bind poses.
    struct Skin {
        std::vector<int> bones;
    };
    std::vector<Node> nodes;  // parents before their children, in the file's order below them
    std::vector<Skin> skins;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::vector<Material*>> meshMaterials;  // per mesh, per sub-mesh; null: default
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture2D>> textures;

    // Null, with the reason in error, when the file is damaged. A skin that cannot be played
    // (more than kMaxJoints bones, bones outside the tree, a mesh bound to two skins), or an
    // image that cannot be decoded, is reported on the log with the file's name and left out.
    static std::unique_ptr<GltfModel> Load(const std::string& file, std::string& error);

    // A new tree in the scene: a root object named after the model holding an object per node,
    // with a MeshFilter and MeshRenderer where the node has a mesh (a SkinnedMeshRenderer over
    // the tree's bone objects where it has a skin). The caller wakes it (the scene loader builds
    // inside its activation batch).
    GameObject* BuildTree(Scene& scene) const;
};

}  // namespace platform
