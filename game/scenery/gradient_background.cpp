/*
 * Applies one random pair to whichever of the camera and skyline are set; a null draw changes
 * nothing.
 */
#include "game/scenery/gradient_background.h"

#include "game/util/utility.h"

namespace game {

void GradientBackground::ChangeColor() {
    const ColorPair* pair = Utility::GetRandomItem(colorPairs);
    if (!pair) return;
    if (bgCamera) bgCamera->backgroundColor = pair->CameraColor;
    if (skyline) skyline->color = pair->SkylineColor;
}

}  // namespace game
