#pragma once
#include <memory>
#include <vector>

#include "platform/math/vector3.h"

namespace platform {

// A point array with several holders: a route is shared by its source and by whoever walks it,
// so that a change made through one holder shows through all of them. Empty means absent.
using PointArray = std::shared_ptr<std::vector<Vector3>>;

inline PointArray MakePointArray(std::vector<Vector3> points = {}) {
    return std::make_shared<std::vector<Vector3>>(std::move(points));
}

}  // namespace platform
