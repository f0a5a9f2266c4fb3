#pragma once
#include <vector>

#include "game/stage_objects/trap.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

// A floor switch: every step of the imposter onto it flips it, and its traps follow it on or
// off. Its stored `IsOn` is the state the stage applies at set-up.
class TrapSwitch : public platform::Behaviour {
public:
    std::vector<platform::Ref<Trap>> listTraps;
    platform::Ref<platform::AudioClip> sfxTurn;  // a press, not the set-up at the start
    int SwitchIndex = 0;
    bool IsOn = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("listTraps", listTraps);
        v("buttonMeshRenderer", buttonMeshRenderer);
        v("colorOn", colorOn);
        v("colorOff", colorOff);
        v("anim", anim);
        v("eTurn", eTurn);
        v("switchActive", switchActive);
        v("SwitchIndex", SwitchIndex);
        v("IsOn", IsOn);
        v("sfxTurn", sfxTurn);
    }

    // Shows the state and turns every trap to match it.
    void Switch();
    // Flips the state.
    void ForceSwitch();
    void SetUp() { Switch(); }
    void Add(Trap* trap) { listTraps.emplace_back(trap); }
    void RemoveAllTraps() { listTraps.clear(); }

    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<platform::MeshRenderer> buttonMeshRenderer;
    platform::Color colorOn{0.25f, 0.8f, 0.45f, 1};
    platform::Color colorOff{0.9f, 0.3f, 0.35f, 1};
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::ParticleSystem> eTurn;
    platform::Ref<platform::GameObject> switchActive;
};

}  // namespace game
