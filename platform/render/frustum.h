#pragma once
#include <glm/vec4.hpp>

#include "platform/math/geometry.h"
#include "platform/math/matrix4x4.h"

namespace platform {

// The six planes of a view-projection's frustum, each (normal, distance) with the inside
// positive; a box is outside when its corner furthest along a plane's normal is behind it.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const Matrix4x4& vp) {
        auto row = [&](int i) { return glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        for (int i = 0; i < 3; ++i) {
            planes[i * 2] = row(3) + row(i);
            planes[i * 2 + 1] = row(3) - row(i);
        }
    }
    bool Sees(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            Vector3 far{p.x >= 0 ? b.max().x : b.min().x, p.y >= 0 ? b.max().y : b.min().y,
                        p.z >= 0 ? b.max().z : b.min().z};
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

}  // namespace platform
