#pragma once
#include <string>

#include "platform/core/transform.h"
#include "platform/math/vector3.h"

namespace game {

// Where a stage object stood when the stage was set up, so that it can be put back.
struct StageTransform {
    std::string Name;            // left empty at set-up
    platform::Vector3 Position;  // world
    platform::Vector3 Rotation;  // local Euler angles, degrees
    platform::Vector3 Scale;     // local

    static StageTransform Of(const platform::Transform& t) {
        return {"", t.position(), t.localEulerAngles(), t.localScale()};
    }
};

}  // namespace game
