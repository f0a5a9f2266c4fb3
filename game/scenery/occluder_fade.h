#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/geometry.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace game {

// Fades the walls and props that stand between the camera and the player's character, so the
// character is never hidden behind the near wall. A faded renderer draws through its own
// blended copies of its materials; once it is clear again it gets its shared ones back, so
// the usual case costs one segment test a renderer a frame and nothing in drawing.
class OccluderFade : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> subject;  // the character kept visible
    platform::Ref<platform::Transform> eye;      // where the view is seen from
    float fadedAlpha = 0.3f;
    float fadeTime = 0.15f;  // seconds from solid to faded and back
    float subjectHeight = 1.4f;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("subject", subject);
        v("eye", eye);
        v("fadedAlpha", fadedAlpha);
        v("fadeTime", fadeTime);
        v("subjectHeight", subjectHeight);
    }

    // The renderers that may fade; those faded before are made solid again.
    void SetOccluders(const std::vector<platform::Renderer*>& renderers);
    void LateUpdate() override;
    void OnDestroy() override;

    // How faded each occluder is now (1 solid), in the order given.
    std::vector<float> Alphas() const;

private:
    struct Occluder {
        platform::Ref<platform::Renderer> renderer;
        std::vector<platform::Ref<platform::Material>> shared;
        std::vector<std::unique_ptr<platform::Material>> faded;
        platform::Bounds box;  // its world box as last measured
        float alpha = 1;
    };
    void Apply(Occluder& o);
    void Restore(Occluder& o);

    std::vector<Occluder> occluders;
    int framesToMeasure = 0;  // walls stand still and props move rarely: boxes are re-read now
                              // and then, not every frame
};

// Whether the segment from a to b passes through the box.
bool SegmentHitsBox(platform::Vector3 a, platform::Vector3 b, const platform::Bounds& box);

}  // namespace game
