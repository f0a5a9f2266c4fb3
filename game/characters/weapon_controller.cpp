#include "game/characters/weapon_controller.h"

#include <algorithm>

#include "game/characters/bullet.h"
#include "game/economy/shop_item_data.h"

namespace game {

void WeaponController::SetData(const ShopItemData& data) {
    platform::GameObject* equipped = nullptr;
    for (size_t k = 0; k < weapons.size(); ++k) {
        if (!weapons[k]) continue;
        const bool match = static_cast<int>(k) == data.ID;
        weapons[k]->SetActive(match);
        if (match) equipped = weapons[k].get();
    }
    // Without a model the weapon is not equipped: its data stays that of the last one.
    if (!equipped) return;

    platform::Transform* model = equipped->transform();
    ActiveWeapon = model;
    // A model without children keeps the earlier muzzle, bullet and flash.
    if (model->childCount() > 0) {
        platform::Transform* muzzle = model->GetChild(0);
        Muzzle = muzzle;
        if (muzzle->childCount() > 0)
            Bullet = muzzle->GetChild(0)->gameObject()->GetComponent<game::Bullet>();
        if (muzzle->childCount() > 1)
            eShot = muzzle->GetChild(1)->gameObject()->GetComponent<platform::ParticleSystem>();
    }
    WeaponType = static_cast<game::WeaponType>(data.ID);
    AttackType = data.AttackType;
    sfxAttack = data.SfxAttack.get();
    Range = std::max(data.AttackRange, MinRange);
}

}  // namespace game
