/*
 * Start caches the material, texture name and scroll ratio; Update adds the target's movement to
 * the texture offset.
 */
#include "game/scenery/scrolling_mesh.h"

#include "platform/render/material.h"

namespace game {

void ScrollingMesh::Start() {
    // Returning here leaves isFollowingTarget false, which keeps Update idle.
    if (!target || !meshRenderer || !meshRenderer->sharedMaterial()) return;
    follow.Begin(*target);
    meshMat = meshRenderer->sharedMaterial();
    std::vector<std::string> names = meshMat->GetTexturePropertyNames();
    texName = names.empty() ? "_MainTex" : names.front();
    moveRatio = ScrollRatio(targetFollowRatio, meshRenderer->transform()->localScale().x);
    // Starting from the material's own offset avoids a jump on the first step.
    textureOffset = meshMat->GetTextureOffset(texName);
}

void ScrollingMesh::Update() {
    if (!follow.isFollowingTarget || !target || !meshMat) return;
    textureOffset += follow.Step(*target, scrollingDirection, moveRatio);
    meshMat->SetTextureOffset(texName, textureOffset);
}

}  // namespace game
