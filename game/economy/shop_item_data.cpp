/*
 * Works out an item's progress and whether it meets the goal; items unlocked by level follow the
 * player's level without being updated themselves.
 */
#include "game/economy/shop_item_data.h"

#include "game/economy/data_controller.h"
#include "game/economy/test_mode.h"

namespace game {

int ShopItemData::UCCurrent() const {
    if (UnlockBy == UnlockConditions::Level)
        if (const DataController* data = DataController::Instance()) return data->Data.Level;
    return ucCurrent;
}

bool ShopItemData::IsUnlocked() const {
    return UCCurrent() >= UCTotal || ForTestingOn();
}

}  // namespace game
