#pragma once
#include <string>

#include "game/economy/shop_item_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class Shop;

// How events and logs name an item: "skin:3", "weapon:1".
std::string ShopItemName(const ShopItemData& data);

// One cell of the shop's grid: an item's picture and the one action that fits its state (buy,
// watch a video, the level it unlocks at, use, or the equipped mark).
class ShopItem : public platform::Behaviour {
public:
    platform::Ref<platform::Image> avatar;
    platform::Ref<platform::GameObject> btnPurchase;
    platform::Ref<platform::CanvasGroup> btnPurchaseCanvasGroup;
    platform::Ref<platform::Text> txtCost;
    platform::Ref<platform::GameObject> btnWatchAds;
    platform::Ref<platform::Text> txtUC;
    platform::Ref<platform::Text> txtUnlockAtLevel;
    platform::Ref<platform::GameObject> btnUse;
    platform::Ref<platform::GameObject> select;

    // Run-time.
    ItemType type = ItemType::Skin;
    platform::Ref<Shop> shop;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("avatar", avatar);
        v("btnPurchase", btnPurchase);
        v("btnPurchaseCanvasGroup", btnPurchaseCanvasGroup);
        v("txtCost", txtCost);
        v("btnWatchAds", btnWatchAds);
        v("txtUC", txtUC);
        v("txtUnlockAtLevel", txtUnlockAtLevel);
        v("btnUse", btnUse);
        v("select", select);
    }

    // The item, looked up in the catalogue by kind and ID; none once the catalogue has gone.
    ShopItemData* Data() const;

    void SetUp(const ShopItemData& data, Shop* owner);
    void Refresh();
    void OnSelect();
    void OnDeselect();
    void OnUse() { OnSelect(); }
    void OnPurchase();
    void WatchAds();
    void OnWatchAds();

private:
    int id = -1;
    // The paid video of this cell's request has not come back yet: a second tap asks for no
    // second video, and a success arriving twice counts one video.
    bool videoPending = false;
};

}  // namespace game
