#pragma once
#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/render/camera.h"

namespace game {

// Fits a stage laid out for the reference resolution to the screen's shape: the stage
// camera's view grows on narrower screens and rises so that the stage's bottom stays put.
class ScreenController : public platform::Behaviour {
public:
    static ScreenController* Instance() { return instance.get(); }
    static inline platform::Vector2 ScreenSize;
    static inline platform::Vector2 FixedStageResolution{1920, 1080};

    platform::Ref<platform::Camera> StageCamera;
    float StageCameraSizeDefault = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("StageCamera", StageCamera);
    }
    void Awake() override;

private:
    static inline platform::Ref<ScreenController> instance;
};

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

// The drawing surface's width ÷ height.
float ScreenAspect();

// The field of view for a screen of this width ÷ height.
float ScalerFieldOfView(float aspect);

}  // namespace game
