/*
 * Holds the colour schemes and the two things they tint. Awake publishes the component through
 * Instance(), Start applies a first scheme, and each further ChangeColor call draws again.
 */
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace game {

// Both colours sit in one entry, so a single draw cannot mix two schemes.
struct ColorPair {
    platform::Color SkylineColor;
    platform::Color CameraColor;

    template <class V>
    void Fields(V& v) {
        v("SkylineColor", SkylineColor);
        v("CameraColor", CameraColor);
    }
};

// Gives the sky one colour scheme drawn at random: the camera's background and the skyline.
class GradientBackground : public platform::Behaviour {
public:
    static GradientBackground* Instance() { return instance.get(); }

    std::vector<ColorPair> colorPairs;
    platform::Ref<platform::Camera> bgCamera;
    platform::Ref<platform::SpriteRenderer> skyline;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("colorPairs", colorPairs);
        v("bgCamera", bgCamera);
        v("skyline", skyline);
    }

    // The last component to wake replaces any earlier one as the shared instance.
    void Awake() override { instance = this; }
    void Start() override { ChangeColor(); }
    void ChangeColor();

private:
    static inline platform::Ref<GradientBackground> instance;
};

}  // namespace game
