#pragma once
#include "platform/core/component.h"

namespace game {

// Turns its object every frame to look at the main camera.
class LookingAtCamera : public platform::Behaviour {
public:
    void Update() override;
};

}  // namespace game
