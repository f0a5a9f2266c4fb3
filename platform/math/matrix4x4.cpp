/*
 * Builds and applies 4×4 transforms with column vectors, so a TRS matrix scales first, then
 * rotates, then translates.
 */
#include "platform/math/matrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    glm::mat4 m = glm::mat4_cast(rotation.ToGlm());
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p) {
    glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v) {
    // With w = 0 the translation column drops out; rotation and scale still apply.
    glm::vec4 r = m * glm::vec4(v.x, v.y, v.z, 0.0f);
    return {r.x, r.y, r.z};
}

}  // namespace platform
