#include "game/scenery/scrolling_bg.h"

#include "game/flow/global_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

float ScrollRatio(float targetFollowRatio, float length) {
    return targetFollowRatio * (length / GlobalController::ScreenResolution.x) /
           GlobalController::ScreenSize().x;
}

void TargetScroll::Begin(const platform::Transform& target) {
    lastTargetPos = target.position();
    isFollowingTarget = true;
}

Vector2 TargetScroll::Step(const platform::Transform& target, ScrollAxis axis, float moveRatio) {
    targetGap = target.position() - lastTargetPos;
    moveGap = axis == ScrollAxis::Vertical ? Vector3(0, targetGap.y * moveRatio, 0)
                                           : Vector3(targetGap.x * moveRatio, 0, 0);
    lastTargetPos = target.position();
    return {moveGap.x, moveGap.y};
}

void ScrollingBg::SetSpeedByTime(float s) {
    moveSpeed = platform::Time::fixedDeltaTime() * (s / texLength);
}

void ScrollingBg::SetNumTextures(int num) {
    NumTextures = num;
    xOffset = 1.0f / static_cast<float>(num);
}

void ScrollingBg::Start() {
    if (bg)
        if (auto* rect = bg->GetComponent<platform::RectTransform>())
            texLength = scrollingDirection == ScrollAxis::Vertical ? rect->rect().height
                                                                   : rect->rect().width;
    if (target) follow.Begin(*target);
    moveRatio = ScrollRatio(targetFollowRatio, texLength);
}

void ScrollingBg::Update() {
    if (!bg) return;
    platform::Rect& r = bg->uvRect;
    if (!target) {
        r.x += moveSpeed;
        if (r.x >= 1) r.x = xOffset - r.x - 1;
    } else if (follow.isFollowingTarget) {
        Vector2 shift = follow.Step(*target, scrollingDirection, moveRatio);
        r.x += shift.x;
        r.y += shift.y;
    }
}

void ScrollingMesh::Start() {
    if (!target || !meshRenderer || !meshRenderer->sharedMaterial()) return;
    follow.Begin(*target);
    meshMat = meshRenderer->sharedMaterial();
    std::vector<std::string> names = meshMat->GetTexturePropertyNames();
    texName = names.empty() ? "_MainTex" : names.front();
    moveRatio = ScrollRatio(targetFollowRatio, meshRenderer->transform()->localScale().x);
    textureOffset = meshMat->GetTextureOffset(texName);
}

void ScrollingMesh::Update() {
    if (!follow.isFollowingTarget || !target || !meshMat) return;
    textureOffset += follow.Step(*target, scrollingDirection, moveRatio);
    meshMat->SetTextureOffset(texName, textureOffset);
}

}  // namespace game
