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

// The drawing surface's width ÷ height.
float ScreenAspect();

}  // namespace game
