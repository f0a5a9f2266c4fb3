#pragma once
#include <string>

#include "game/flow/enums.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace game {

// One skin or weapon of the catalogue: its pictures and materials, what unlocks it and how far
// that has come. Skins and weapons are numbered separately from 0 by ID.
class ShopItemData {
public:
    int ID = 0;
    ItemType Type = ItemType::Skin;
    platform::Ref<platform::Sprite> AvatarSpriteLock;  // before it is unlocked
    platform::Ref<platform::Sprite> AvatarSprite;
    platform::Ref<platform::Material> MainMaterial;  // a skin's body
    platform::Ref<platform::Material> PartMaterial;
    platform::Ref<platform::AudioClip> SfxAttack;  // a weapon's attack sound
    UnlockConditions UnlockBy = UnlockConditions::Coin;
    int LevelLimit = 0;  // non-zero: on the level-unlock track, claimable from that level
    WeaponAttackType AttackType = WeaponAttackType::Slash;
    float AttackRange = 0;
    int UCTotal = 1;  // the goal: price in coins, number of videos, or level
    std::string UCDesc;

    // The saved level for items unlocked by level (while a data store exists), else the
    // recorded progress.
    int UCCurrent() const;
    void set_UCCurrent(int value) { ucCurrent = value; }
    // Always true in the developer test mode.
    bool IsUnlocked() const;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Type", Type);
        v("AvatarSpriteLock", AvatarSpriteLock);
        v("AvatarSprite", AvatarSprite);
        v("MainMaterial", MainMaterial);
        v("PartMaterial", PartMaterial);
        v("SfxAttack", SfxAttack);
        v("UnlockBy", UnlockBy);
        v("LevelLimit", LevelLimit);
        v("AttackType", AttackType);
        v("AttackRange", AttackRange);
        v("UCTotal", UCTotal);
        v("UCDesc", UCDesc);
    }

private:
    int ucCurrent = 0;  // run-time, copied in from the saved progress
};

}  // namespace game
