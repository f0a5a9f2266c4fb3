#pragma once
#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace game {

// A crewmate's mark on the in-game overlay: while the crewmate is out of the main camera's
// view it stands at the screen's edge toward it, with the crewmate's icon and an arrow turned
// its way.
class OffScreenIndicator : public platform::Behaviour {
public:
    float screenBoundOffset = 0.9f;  // share of the half screen the edge point keeps to
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Image> alarm;  // shown by the template's own looks only
    platform::Ref<platform::Transform> arrow;

    // What it marks: set by `SetUp`, or in a scene for a fixed mark.
    platform::Ref<platform::Transform> target;

    platform::Vector3 screenCentre, screenBounds;  // pixels, from the screen size at creation
    bool isTargetVisible = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("screenBoundOffset", screenBoundOffset);
        v("icon", icon);
        v("alarm", alarm);
        v("arrow", arrow);
        v("target", target);
    }

    // A copy of `indicatorTemplate` under the game UI's overlay canvas, set up for `target`;
    // null when the template or the canvas is missing.
    static OffScreenIndicator* Create(const OffScreenIndicator* indicatorTemplate,
                                      platform::Transform* target, platform::Sprite* iconSprite);
    // Marks `t` with the icon `s` (the template's own icon when null).
    void SetUp(platform::Transform* t, platform::Sprite* s);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
