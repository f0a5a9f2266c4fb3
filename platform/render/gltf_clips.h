#pragma once
#include <memory>
#include <string>

#include "platform/anim/animation_clip.h"

namespace platform {

// Every animation of a glTF 2.0 file as a clip named after it ("animation<i>" when it has no
// name). Each channel becomes a node curve whose path is the node's names from the model's top
// node down ("body/arm_r"), as the tree of the same file is built, with positions and rotations
// mirrored into the engine's frame. LINEAR and STEP keys are kept; CUBICSPLINE keys are sampled
// into linear ones. Morph weights are left out. Null, with the reason, on a damaged file.
std::unique_ptr<AnimationClipSet> LoadGltfClips(const std::string& file, std::string& error);

}  // namespace platform
