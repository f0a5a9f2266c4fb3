#pragma once
#include <vector>

#include "game/flow/enums.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace game {

class Bullet;
class ShopItemData;

// Holds a character's weapon models, shows the equipped one and keeps its fighting data. A
// shooting weapon's model has its muzzle as first child, and the muzzle holds the bullet
// template first and the muzzle flash second.
class WeaponController : public platform::Behaviour {
public:
    static constexpr float MinRange = 2;  // the shortest reach any weapon gets

    // Models in the hand, by weapon item ID; entries may be empty.
    std::vector<platform::Ref<platform::GameObject>> weapons;
    bool updateWeapon = false;  // edit-time preview request
    game::WeaponType WeaponType = game::WeaponType::Default;
    WeaponAttackType AttackType = WeaponAttackType::Slash;
    float Range = 1.5f;
    platform::Ref<platform::Transform> ActiveWeapon;
    platform::Ref<platform::Transform> Muzzle;
    platform::Ref<game::Bullet> Bullet;
    platform::Ref<platform::ParticleSystem> eShot;

    platform::AudioClip* SfxAttack() const { return sfxAttack.get(); }
    void set_SfxAttack(platform::AudioClip* clip) { sfxAttack = clip; }

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("weapons", weapons);
        v("updateWeapon", updateWeapon);
        v("WeaponType", WeaponType);
        v("AttackType", AttackType);
        v("SfxAttack", sfxAttack);
        v("Range", Range);
        v("ActiveWeapon", ActiveWeapon);
        v("Muzzle", Muzzle);
        v("Bullet", Bullet);
        v("eShot", eShot);
    }

    // Equips a weapon item: shows its model, takes its muzzle, bullet and flash, and its data.
    void SetData(const ShopItemData& data);

private:
    platform::Ref<platform::AudioClip> sfxAttack;
};

}  // namespace game
