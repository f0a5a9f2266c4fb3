#pragma once
#include "platform/core/component.h"

namespace game {

// Turns its object every frame to look at the camera rig's Tail, when there is one.
class FacingViewTransform : public platform::Behaviour {
public:
    void Update() override;
};

}  // namespace game
