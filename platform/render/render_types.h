#pragma once

namespace platform {

// Registers the render components (Camera, Light, MeshFilter, MeshRenderer, SpriteRenderer,
// LineRenderer, TrailRenderer, ParticleSystem) with the scene files, and the loaders of the
// render assets: textures and sprites (.png, .jpg), materials (.material.json) and meshes
// (.mesh.json naming a primitive, .gltf, .glb). Safe to call more than once.
void RegisterRenderTypes();

}  // namespace platform
