#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/economy/shop_item_data.h"
#include "platform/core/component.h"

namespace game {

// The catalogue of skins and weapons, read from a catalogue file when the object wakes, sorted,
// indexed by ID, with the level-unlock track built from it. One instance, on the persistent
// object, created before DataController.
class AssetController : public platform::Behaviour {
public:
    static AssetController* Instance() { return instance.get(); }

    std::string catalogue = "catalogue/items";  // resource path of the catalogue file

    // One picture per skin (and weapon), by ID: their count sizes the saved progress lists.
    std::vector<platform::Ref<platform::Sprite>> ListSkinSprites;
    std::vector<platform::Ref<platform::Sprite>> ListWeaponSprites;
    std::vector<ShopItemData> ListSkinItemData;  // sorted with ShopItemComparer
    std::vector<ShopItemData> ListWeaponItemData;
    // Every item with a non-zero LevelLimit, from the lowest required level to the highest.
    std::vector<ShopItemData*> ListItemsToUnlock;
    std::map<int, ShopItemData*> SkinItems;  // by ID
    std::map<int, ShopItemData*> WeaponItems;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("catalogue", catalogue);
    }
    void Awake() override;
    void OnDestroy() override;

    // Ascending by LevelLimit, then by UCTotal: negative, 0 or positive.
    static int ShopItemComparer(const ShopItemData& x, const ShopItemData& y);

    // Records progress towards an item's unlock; progress never goes down. With saveData the
    // saved progress list takes it and the game data is saved.
    void UpdateSkinItemUC(int id, int current, bool saveData);
    void UpdateWeaponItemUC(int id, int current, bool saveData);
    // Unlock with full progress (saved) and equip (saved with the next save).
    void UnlockSkin(int id);
    void UnlockWeapon(int id);
    void UnlockItem(const ShopItemData& item);

    // Catalogue authoring aids; the game never calls them while it plays.
    void AddSkin();
    void RemoveSkin(int index);
    void AddWeapon();
    void RemoveWeapon(int index);

    // Replaces the catalogue with these entries, then sorts and indexes it.
    void SetCatalogue(std::vector<ShopItemData> skins, std::vector<ShopItemData> weapons);

private:
    static inline platform::Ref<AssetController> instance;

    void Index();
    void UpdateItemUC(std::map<int, ShopItemData*>& items, ItemType type, int id, int current,
                      bool saveData);
    void AddItem(std::vector<ShopItemData>& items,
                 const std::vector<platform::Ref<platform::Sprite>>& pictures, ItemType type);
    void RemoveItem(std::vector<ShopItemData>& items, int index);
};

}  // namespace game
