#pragma once
#include "game/economy/shop_item_data.h"
#include "game/flow/stage_controller_3d.h"
#include "tests/support/stage_world_fixture.h"

// An open floor with a camera over it, the shipped imposter and crewmates placed on it, and
// the run's event lines.
class CharacterWorldTest : public StageWorldTest {
protected:
    CharacterWorldTest() : StageWorldTest("Duel", {SS_TEST_DATA_DIR, ShippedAssets()}) {}

    static game::ShopItemData WeaponItem(int id, game::WeaponAttackType type, float range) {
        game::ShopItemData item;
        item.ID = id;
        item.Type = game::ItemType::Weapon;
        item.AttackType = type;
        item.AttackRange = range;
        return item;
    }
};
