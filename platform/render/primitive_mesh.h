#pragma once
#include <memory>

#include "platform/core/enum_names.h"
#include "platform/render/mesh.h"

namespace platform {

class GameObject;
class Material;

// Sizes as the editor makes them: Cube 1 × 1 × 1, Sphere diameter 1, Capsule and Cylinder
// 2 tall along Y with radius 0.5, Quad 1 × 1 in X–Y facing −Z, Plane 10 × 10 in X–Z facing +Y.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };
template <>
struct EnumNames<PrimitiveType> {
    static constexpr EnumEntry items[] = {{"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2},
                                          {"Cube", 3},   {"Plane", 4},   {"Quad", 5}};
};

std::unique_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
// One shared, never-destroyed mesh per type (renderers refer to it by a weak reference).
Mesh* SharedPrimitiveMesh(PrimitiveType type);
// A new object in the active scene with a mesh filter and renderer of that primitive.
GameObject* CreatePrimitive(PrimitiveType type, Material* material = nullptr);

}  // namespace platform
