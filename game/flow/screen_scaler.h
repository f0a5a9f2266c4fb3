#pragma once
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace game {

// Widens the camera's view on screens taller than 9:16.
class ScreenScaler : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> cam;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("cam", cam);
    }
    void Awake() override;
};

// The field of view for a screen of this width ÷ height.
float ScalerFieldOfView(float aspect);

}  // namespace game
