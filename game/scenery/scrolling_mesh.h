/*
 * Keeps the scroll settings that scenes can set, and the state Start derives from them for Update
 * to use.
 */
#pragma once
#include <string>

#include "game/scenery/target_scroll.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace game {

// Scrolls the main texture of a mesh's shared material in step with a target's movement.
class ScrollingMesh : public platform::Behaviour {
public:
    platform::Ref<platform::MeshRenderer> meshRenderer;
    ScrollAxis scrollingDirection = ScrollAxis::Horizontal;
    platform::Ref<platform::Transform> target;
    float targetFollowRatio = 1;

    // From here down the members are working state, left out of Fields and filled in by Start and
    // Update.
    TargetScroll follow;
    float moveRatio = 0;
    // This is the shared material, so the offset written to it also shows on other meshes using
    // it.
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

}  // namespace game
