#include "game/scenery/plane_background.h"

#include "platform/core/random.h"
#include "platform/render/material.h"

namespace game {

namespace {

template <class T>
const T* PickOne(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    return &items[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(items.size())))];
}

}  // namespace

void PlaneBackground::Start() {
    if (autoStart) ChangeColor();
}

void PlaneBackground::ChangeColor() {
    const BackgroundColorSpritePair* pair = PickOne(colorSpritePairs);
    if (!pair) return;
    if (planeMesh)
        if (platform::Material* material = planeMesh->material())
            material->SetColor("_Color", pair->PlaneColor);
    if (background) background->set_sprite(pair->Sprite.get());
}

void GradientBackground::ChangeColor() {
    const ColorPair* pair = PickOne(colorPairs);
    if (!pair) return;
    if (bgCamera) bgCamera->backgroundColor = pair->CameraColor;
    if (skyline) skyline->color = pair->SkylineColor;
}

}  // namespace game
