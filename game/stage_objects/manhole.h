#pragma once
#include <functional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text.h"

namespace game {

// A hatch in the floor that swallows the imposter and lets it out at a random manhole of the
// same `Index`. Both manholes of a trip are busy, their colliders off, while it runs:
// 0 s the traveller drops out of sight; 0.25 s it stands in the destination's hole as the gate
// flips open; 0.65 s it jumps up; about 1.05 s it has landed (the caller hears it); 1.15 s both
// colliders are back and the source is free; 1.35 s the destination is free.
class Manhole : public platform::Behaviour {
public:
    int Index = 0;
    std::vector<platform::Ref<Manhole>> ListLinkedPortals;  // filled by the stage
    platform::Ref<platform::Transform> Gate;
    platform::Ref<platform::Transform> Hole;
    bool IsBusy = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Index", Index);
        v("txtIndex", txtIndex);
        v("col", col);
        v("hideSign", hideSign);
        v("eOpen", eOpen);
        v("sfxOpen", sfxOpen);
        v("Gate", Gate);
        v("Hole", Hole);
    }

    // Sends `target` (the imposter) to a linked manhole; `onTransportFinish` runs once it has
    // landed. Without a linked manhole the trip comes back out of this one: the traveller is
    // seen to climb out where it went in, rather than left sunk in the hole.
    void Transport(platform::Transform* target, std::function<void()> onTransportFinish);
    // The gate snaps open, stays a moment and falls shut with a bounce (1 s in all).
    void OpenGate();
    void SetColliderActive(bool isActive);
    void SetHideSignActive(bool isActive);

    void Awake() override;

private:
    platform::Co CoTransport(platform::Ref<platform::Transform> target,
                             std::function<void()> onTransportFinish);
    void PlayOpen();

    platform::Ref<platform::Text> txtIndex;
    platform::Ref<platform::Collider> col;
    platform::Ref<platform::GameObject> hideSign;
    platform::Ref<platform::ParticleSystem> eOpen;
    platform::Ref<platform::AudioClip> sfxOpen;  // the lid opening at either end of a trip
};

// The manhole a collider belongs to (its own object or a parent); none for anything else.
Manhole* ManholeIn(const platform::Collider& collider);

}  // namespace game
