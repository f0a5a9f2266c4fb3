#pragma once
#include <vector>

#include "game/flow/enums.h"
#include "game/ui/shop_item.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/coroutine.h"
#include "platform/ui/scroll_rect.h"

namespace game {

// The shop screen: skins and weapons in two tabs, a grid of cells each. Opening rebuilds the
// grids from the catalogue; choosing an unlocked item equips it at once and saves.
class Shop : public platform::Behaviour {
public:
    platform::Ref<ShopItem> shopItemPrefab;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::AudioClip> sfxPurchase;         // an item unlocked by coins or videos
    std::vector<platform::Ref<platform::Transform>> grids;  // skins (0), weapons (1)
    std::vector<platform::Ref<platform::ScrollRect>> scrolls;
    std::vector<platform::Ref<platform::CanvasGroup>> tabCanvasGroups;
    std::vector<platform::Ref<platform::GameObject>> tabContents;

    // Run-time.
    platform::Ref<platform::CanvasGroup> currentTabCanvasGroup;
    platform::Ref<platform::GameObject> currentTabContent;
    std::vector<platform::Ref<ShopItem>> listSkinItems;
    std::vector<platform::Ref<ShopItem>> listWeaponItems;
    platform::Ref<ShopItem> CurrentSkinItem;
    platform::Ref<ShopItem> CurrentWeaponItem;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("shopItemPrefab", shopItemPrefab);
        v("canvasGroup", canvasGroup);
        v("sfxPurchase", sfxPurchase);
        v("grids", grids);
        v("scrolls", scrolls);
        v("tabCanvasGroups", tabCanvasGroups);
        v("tabContents", tabContents);
    }

    void Start() override;

    void SetUp();
    void Show();
    void Hide();
    // Between Show and Hide: the phone's back button closes it.
    bool IsShown() const { return shown; }
    void Refresh();
    void OnTabSelect(int index);
    void OnSkinTab() { OnTabSelect(0); }
    void OnWeaponTab() { OnTabSelect(1); }
    // Adds `value` to the balance (a negative value pays), counts the display, and saves unless
    // the caller saves the record with more in it.
    void CollectCoin(int value, bool save = true);
    void OnNotEnoughCoin();
    void OnCoinPackPurchase(int id);
    void OnCoinPackPurchaseSuccessful(CoinPackID pack);

    // The tab's cell last chosen.
    platform::Ref<ShopItem>& CurrentItem(ItemType type) {
        return type == ItemType::Weapon ? CurrentWeaponItem : CurrentSkinItem;
    }

private:
    bool shown = false;
    platform::Co CoReposition();
    void Fill(int tab, const std::vector<ShopItemData>& items, int equippedID,
              std::vector<platform::Ref<ShopItem>>& cells);
};

}  // namespace game
