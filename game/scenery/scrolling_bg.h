#pragma once
#include <string>

#include "game/flow/enums.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/raw_image.h"

namespace game {

// The movement of a followed target over the last frame, turned into a texture shift along
// one axis: what both scrollers share.
struct TargetScroll {
    platform::Vector3 lastTargetPos;
    bool isFollowingTarget = false;
    platform::Vector3 targetGap;  // the target's movement in the last frame
    platform::Vector3 moveGap;    // the texture shift it gave

    void Begin(const platform::Transform& target);
    // The texture shift of this frame.
    platform::Vector2 Step(const platform::Transform& target, ScrollAxis axis, float moveRatio);
};

// Scrolls a UI image's texture: at a constant rate, or in step with a target's movement for
// a parallax effect.
class ScrollingBg : public platform::Behaviour {
public:
    float moveSpeed = 128;  // texture fraction per frame without a target
    float texLength = 1280;
    float xOffset = 0;  // where the constant scroll starts again
    platform::Ref<platform::RawImage> bg;
    ScrollAxis scrollingDirection = ScrollAxis::Horizontal;
    platform::Ref<platform::Transform> target;
    float targetFollowRatio = 1;
    int NumTextures = 1;

    TargetScroll follow;
    float moveRatio = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("moveSpeed", moveSpeed);
        v("texLength", texLength);
        v("xOffset", xOffset);
        v("bg", bg);
        v("scrollingDirection", scrollingDirection);
        v("target", target);
        v("targetFollowRatio", targetFollowRatio);
        v("NumTextures", NumTextures);
    }

    void SetSpeedByTime(float s);
    void SetNumTextures(int num);

    void Start() override;
    void Update() override;
};

// Scrolls the main texture of a mesh's shared material in step with a target's movement.
class ScrollingMesh : public platform::Behaviour {
public:
    platform::Ref<platform::MeshRenderer> meshRenderer;
    ScrollAxis scrollingDirection = ScrollAxis::Horizontal;
    platform::Ref<platform::Transform> target;
    float targetFollowRatio = 1;

    TargetScroll follow;
    float moveRatio = 0;
    platform::Ref<platform::Material> meshMat;
    std::string texName;
    platform::Vector2 textureOffset;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("meshRenderer", meshRenderer);
        v("scrollingDirection", scrollingDirection);
        v("target", target);
        v("targetFollowRatio", targetFollowRatio);
    }

    void Start() override;
    void Update() override;
};

// Texture fraction per world unit of target movement for something `length` wide.
float ScrollRatio(float targetFollowRatio, float length);

}  // namespace game
