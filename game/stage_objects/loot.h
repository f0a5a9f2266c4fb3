#pragma once
#include <functional>

#include "game/flow/enums.h"
#include "game/flow/stage_transform.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

// A coin, a key or a loot box on the stage. Coins and keys fly to the imposter that touches
// them and spin, jump and fade away (0.35 s); fresh coins pop into view. Only a stage reset
// makes a collected loot available again.
class Loot : public platform::Behaviour {
public:
    LootType Type = LootType::Coin;
    int Value = 1;  // coins credited; for a box, coins dropped
    platform::Ref<platform::Collider> col;
    platform::Ref<platform::GameObject> body;
    platform::Ref<platform::MeshRenderer> mesh;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("Type", Type);
        v("Value", Value);
        v("col", col);
        v("body", body);
        v("mesh", mesh);
        v("eSpark", eSpark);
        v("eCollect", eCollect);
        v("sfxCollected", sfxCollected);
    }

    void SetUp();
    // The imposter's pick-up: the collider goes off at once, so one touch collects once; the
    // loot flies to `to` in 0.2 s and is then collected with `callback`.
    void FlyTo(platform::Vector3 to, std::function<void(Loot*)> callback);
    // Once until the next set-up: a coin still flying to the imposter may be swept up by the
    // level's end first, and its flight's end then collects nothing more.
    void OnCollected(std::function<void(Loot*)> callback);
    void SpinScale(platform::GameObject* target, float delay);
    void Jump(platform::GameObject* target, float delay);
    void Fade(platform::GameObject* target, float delay);
    // Pops a fresh coin in after `delay`, growing to its own size; it can be picked up 0.25 s
    // after it has grown.
    void Appear(float delay);
    void SelfReset(const StageTransform& snapshot);

    platform::Animator* meshAnimator() const { return meshAnimator_.get(); }
    platform::Vector3 originalScale() const { return originalScale_; }

    void Awake() override;

protected:
    void PlayCollectedSound() const;

    platform::Ref<platform::ParticleSystem> eSpark;
    platform::Ref<platform::ParticleSystem> eCollect;

private:
    platform::Co CoEnableCollider();

    platform::Ref<platform::AudioClip> sfxCollected;
    platform::Ref<platform::Animator> meshAnimator_;
    platform::Vector3 originalScale_ = platform::Vector3::one();
    bool collected_ = false;
};

// The loot a contact collider belongs to: on its own object, else in its parent's parents.
Loot* LootIn(const platform::Collider& collider);

}  // namespace game
