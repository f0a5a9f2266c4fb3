/*
 * Holds pairs of plane tint and backdrop sprite, and the renderers that show them. Awake publishes
 * the component through Instance(); the scheme changes on Start if autoStart is set, and on each
 * ChangeColor call.
 */
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace game {

// Keeps a tint with the sprite it goes with, so one draw picks both.
struct BackgroundColorSpritePair {
    platform::Ref<platform::Sprite> Sprite;
    platform::Color PlaneColor;

    template <class V>
    void Fields(V& v) {
        v("Sprite", Sprite);
        v("PlaneColor", PlaneColor);
    }
};

// Gives the ground plane one colour scheme drawn at random: its tint and a matching backdrop.
class PlaneBackground : public platform::Behaviour {
public:
    static PlaneBackground* Instance() { return instance.get(); }

    std::vector<BackgroundColorSpritePair> colorSpritePairs;
    platform::Ref<platform::MeshRenderer> planeMesh;
    platform::Ref<platform::SpriteRenderer> background;
    // Off by default: the scene's own look then stays until ChangeColor is called.
    bool autoStart = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("colorSpritePairs", colorSpritePairs);
        v("planeMesh", planeMesh);
        v("background", background);
        v("autoStart", autoStart);
    }

    void Awake() override { instance = this; }
    void Start() override;
    void ChangeColor();

private:
    static inline platform::Ref<PlaneBackground> instance;
};

}  // namespace game
