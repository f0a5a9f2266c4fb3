/*
 * Tints the plane's material and swaps the backdrop from one random pair; a null draw leaves both
 * alone, and Start draws only when autoStart is set.
 */
#include "game/scenery/plane_background.h"

#include "game/util/utility.h"
#include "platform/render/material.h"

namespace game {

void PlaneBackground::Start() {
    if (autoStart) ChangeColor();
}

void PlaneBackground::ChangeColor() {
    const BackgroundColorSpritePair* pair = Utility::GetRandomItem(colorSpritePairs);
    if (!pair) return;
    if (planeMesh)
        if (platform::Material* material = planeMesh->material())
            material->SetColor("_Color", pair->PlaneColor);
    if (background) background->set_sprite(pair->Sprite.get());
}

}  // namespace game
