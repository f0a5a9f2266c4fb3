#pragma once
#include <glm/mat4x4.hpp>

#include "platform/math/quaternion.h"

namespace platform {

// Column-major 4×4 transform (GLM's layout, ready for GL uniforms).
using Matrix4x4 = glm::mat4;

Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);
Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p);
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v);

}  // namespace platform
