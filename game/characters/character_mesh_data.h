#pragma once
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// The material and mesh pair handed to every character's set-up; the stage passes an empty one.
struct CharacterMeshData {
    platform::Ref<platform::Material> Mat;
    platform::Ref<platform::MeshFilter> Filter;
};

}  // namespace game
