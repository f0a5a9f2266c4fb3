/*
 * Draws one shop cell and carries out its actions. A cell keeps only the item's ID and type and
 * looks the item up in the catalogue for each action. SetUp derives every button and label from
 * the item and the saved data, so the actions change the data first and then redraw. Selecting,
 * buying and redrawing go through the owning Shop where other cells are affected.
 */
#include "game/ui/shop_item.h"

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/ui/shop.h"
#include "game/ui/ui_helpers.h"
#include "game/ui/ui_services.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"

namespace game {

using namespace platform;

namespace {

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Gives -1 without saved data, the same mark for nothing equipped that Shop::SetUp uses.
int EquippedID(ItemType type) {
    DataController* data = DataController::Instance();
    if (!data) return -1;
    return type == ItemType::Weapon ? data->Data.WeaponID : data->Data.SkinID;
}

void RecordProgress(const ShopItemData& item, int current) {
    AssetController* assets = AssetController::Instance();
    if (!assets) return;
    if (item.Type == ItemType::Weapon)
        assets->UpdateWeaponItemUC(item.ID, current, true);
    else
        assets->UpdateSkinItemUC(item.ID, current, true);
}

// Logs refused purchases too, with `ok` false; the price is UCTotal in either case.
void EmitPurchase(const ShopItemData& item, bool ok) {
    EventLog::Emit("purchase", {{"item", ShopItemName(item)}, {"price", item.UCTotal}, {"ok", ok}});
}

}  // namespace

std::string ShopItemName(const ShopItemData& data) {
    return (data.Type == ItemType::Weapon ? "weapon:" : "skin:") + std::to_string(data.ID);
}

// Searched anew at each call, so no pointer to an item is kept between actions. Callers must
// handle null, which also comes back for an ID the catalogue does not hold.
ShopItemData* ShopItem::Data() const {
    AssetController* assets = AssetController::Instance();
    if (!assets) return nullptr;
    auto& items = type == ItemType::Weapon ? assets->WeaponItems : assets->SkinItems;
    auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

void ShopItem::SetUp(const ShopItemData& data, Shop* owner) {
    // Identity first: EquippedID below reads `type`, and later calls to Data depend on both
    // fields.
    id = data.ID;
    type = data.Type;
    shop = owner;
    if (avatar) avatar->sprite = data.AvatarSprite;
    // With nothing saved, level and coins count as 0, so items with a level limit above 0 show as
    // not reached.
    int level = UiServices::SavedLevel().value_or(0);
    int coins = UiServices::SavedCoins().value_or(0);
    bool unlocked = data.IsUnlocked();
    bool levelReached = level >= data.LevelLimit;
    bool byVideo = data.UnlockBy == UnlockConditions::VideoReward;
    int equipped = EquippedID(type);

    // At most one of the buy and video buttons shows, as an item has a single unlock condition.
    // With a limit of 5, level 4 shows neither and level 5 shows the one that fits.
    SetActive(btnPurchase.get(),
              data.UnlockBy == UnlockConditions::Coin && !unlocked && levelReached);
    SetActive(btnWatchAds.get(), byVideo && !unlocked && levelReached);
    SetActive(btnUse.get(), unlocked && data.ID != equipped);
    SetActive(select.get(), data.ID == equipped);
    SetObjectActive(txtUC.get(), byVideo && !unlocked);
    if (txtUC) {
        txtUC->text = std::to_string(data.UCCurrent()) + "/" + std::to_string(data.UCTotal);
    }
    // UCTotal serves as the coin price here and as the number of videos in the "2/5" style counter
    // above.
    SetText(txtCost.get(), std::to_string(data.UCTotal));
    if (data.LevelLimit > 0 && !unlocked && txtUnlockAtLevel) {
        txtUnlockAtLevel->gameObject()->SetActive(level < data.LevelLimit);
        txtUnlockAtLevel->text =
            "UNLOCK AT\n<size=60>Lv." + std::to_string(data.LevelLimit) + "</size>";
    }
    if (CanvasGroup* group = btnPurchaseCanvasGroup.get()) {
        // Having exactly the price is enough. Below it, the button is dimmed to 0.25 and lets taps
        // through, so OnPurchase is not reached from it.
        bool affordable = coins >= data.UCTotal;
        group->alpha = affordable ? 1.0f : 0.25f;
        group->blocksRaycasts = affordable;
    }
}

void ShopItem::Refresh() {
    if (ShopItemData* data = Data()) SetUp(*data, shop.get());
}

void ShopItem::OnSelect() {
    ShopItemData* data = Data();
    if (!data) return;
    // Only an unlocked item is equipped and saved; a locked one merely becomes the tab's current
    // cell.
    if (data->IsUnlocked()) {
        UiServices::EquipOnImposters(*data);
        if (DataController* saved = DataController::Instance()) {
            (type == ItemType::Weapon ? saved->Data.WeaponID : saved->Data.SkinID) = data->ID;
            saved->SaveData();
        }
    }
    if (Shop* owner = shop.get()) {
        // A reference to the shop's own field, so the assignment below changes which cell the shop
        // remembers for this tab.
        Ref<ShopItem>& current = owner->CurrentItem(type);
        // Comes after the new ID is stored: the old cell redraws from saved data and would
        // otherwise still find itself equipped.
        if (current) current->OnDeselect();
        current = this;
        // The cell chosen before may have been a locked one: the equipped mark can be on any
        // other cell of the tab.
        if (data->IsUnlocked()) owner->Refresh();
    }
    SetActive(select.get(), true);
    // The shop's Refresh does not reach this cell while Shop::Fill is still adding it, so it
    // redraws itself here.
    SetUp(*data, shop.get());
}

void ShopItem::OnDeselect() {
    SetActive(select.get(), false);
    Refresh();
}

// Refuses an item already owned or too dear before touching anything, then takes the coins,
// records the unlock, redraws and logs. Each refusal after the first null check is logged as a
// failed purchase.
void ShopItem::OnPurchase() {
    ShopItemData* data = Data();
    Shop* owner = shop.get();
    if (!data || !owner) return;
    // Paying for what the player already has would take coins for nothing.
    if (data->IsUnlocked()) {
        Debug::Log("Already unlocked: " + ShopItemName(*data));
        EmitPurchase(*data, false);
        return;
    }
    if (UiServices::SavedCoins().value_or(0) < data->UCTotal) {
        owner->OnNotEnoughCoin();
        EmitPurchase(*data, false);
        return;
    }
    // The price and the item go into one save: no end of the game keeps one without the other.
    owner->CollectCoin(-data->UCTotal, false);
    // Records the full price as the item's progress, so that it counts as complete.
    RecordProgress(*data, data->UCTotal);
    UiServices::PlaySound(owner->sfxPurchase.get());
    // CollectCoin has already refreshed the cells, but before the unlock was recorded; this second
    // pass replaces the buy button with the use button.
    owner->Refresh();
    EmitPurchase(*data, true);
}

// The video may end after SetUp has rebuilt the grid and destroyed this cell, so the callback
// checks its reference first.
void ShopItem::WatchAds() {
    Ref<ShopItem> self = this;
    UiServices::ShowRewardedVideo([self] {
        if (ShopItem* cell = self.get()) cell->OnWatchAds();
    });
}

void ShopItem::OnWatchAds() {
    ShopItemData* data = Data();
    if (!data || data->IsUnlocked()) return;  // a late video after the unlock counts nothing
    // Each finished video adds one: with 2 of 3 watched, this one makes 3.
    int watched = data->UCCurrent() + 1;
    data->set_UCCurrent(watched);
    RecordProgress(*data, watched);
    // Plays only for the video that completes the unlock, since an already unlocked item has
    // returned above.
    if (data->IsUnlocked() && shop) UiServices::PlaySound(shop->sfxPurchase.get());
    SetUp(*data, shop.get());
}

}  // namespace game
