#pragma once
#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace platform {

// Reads the static geometry of a glTF 2.0 file (.gltf with its buffers, or .glb): every
// triangle primitive of the default scene's nodes, placed by the node transforms, as one mesh
// with one sub-mesh per glTF material in order of first use. Positions, normals, the first uv
// set and vertex colours are kept; a mesh without normals gets them recalculated.
// The file's right-handed frame becomes the engine's left-handed one by mirroring X, so a
// model authored +Y up and +Z forward stays that way. Null, with the reason in `error`, when
// the file cannot be read or holds no triangles.
std::unique_ptr<Mesh> LoadGltfMesh(const std::string& file, std::string& error);

}  // namespace platform
