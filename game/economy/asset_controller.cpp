/*
 * Loads the skin and weapon lists from the catalogue file, then derives the ID maps, the unlock
 * track and the picture lists from them. The maps and the track hold pointers into the two item
 * vectors, so whatever adds, removes or reorders entries must go through Index() before those
 * pointers are used again. Progress updates find the entry by ID, check it against the list saved
 * in DataController, and write both when asked to save. Unlocking is such an update with the full
 * goal as its value, followed by equipping.
 */
#include "game/economy/asset_controller.h"

#include <algorithm>

#include "game/economy/catalogue_file.h"
#include "game/economy/data_controller.h"

namespace game {

namespace {

// The saved progress list of a kind, when a data store exists.
std::vector<int>* SavedProgress(ItemType type) {
    DataController* data = DataController::Instance();
    if (!data) return nullptr;
    return type == ItemType::Skin ? &data->Data.SkinUnlockProgress
                                  : &data->Data.WeaponUnlockProgress;
}

// stable_sort needs a strict order, so entries that compare equal must give false both ways.
bool Before(const ShopItemData& x, const ShopItemData& y) {
    return AssetController::ShopItemComparer(x, y) < 0;
}

// One picture per ID, empty where no entry has that ID.
std::vector<platform::Ref<platform::Sprite>> PicturesById(const std::vector<ShopItemData>& items) {
    // The highest ID decides the length, not the number of entries: IDs 0 and 4 give five slots,
    // of which 1 to 3 stay empty. No entries give an empty list.
    int count = 0;
    for (const auto& item : items) count = std::max(count, item.ID + 1);
    std::vector<platform::Ref<platform::Sprite>> pictures(count);
    for (const auto& item : items) pictures[item.ID] = item.AvatarSprite;
    return pictures;
}

}  // namespace

void AssetController::Awake() {
    if (instance && instance.get() != this) return;  // a copy of the persistent object
    instance = this;
    CatalogueFile file = CatalogueFile::Load(catalogue);
    SetCatalogue(std::move(file.ListSkinItemData), std::move(file.ListWeaponItemData));
}

void AssetController::OnDestroy() {
    // A duplicate that is destroyed must not clear the pointer to the object still in use.
    if (instance.get() == this) instance = nullptr;
}

void AssetController::SetCatalogue(std::vector<ShopItemData> skins,
                                   std::vector<ShopItemData> weapons) {
    ListSkinItemData = std::move(skins);
    ListWeaponItemData = std::move(weapons);
    Index();
}

void AssetController::Index() {
    ListItemsToUnlock.clear();
    SkinItems.clear();
    WeaponItems.clear();
    auto take = [this](std::vector<ShopItemData>& items, std::map<int, ShopItemData*>& byId) {
        // Sorting comes before any address is taken, because it moves entries between slots and a
        // pointer taken earlier would then name another item.
        std::stable_sort(items.begin(), items.end(), Before);
        for (auto& item : items) {
            if (item.LevelLimit != 0) ListItemsToUnlock.push_back(&item);
            byId[item.ID] = &item;
        }
    };
    take(ListSkinItemData, SkinItems);
    take(ListWeaponItemData, WeaponItems);
    // Each list arrives sorted, but weapons follow all skins, so the joined track is sorted again.
    // On equal level and goal, the stable sort keeps skins ahead of weapons.
    std::stable_sort(ListItemsToUnlock.begin(), ListItemsToUnlock.end(),
                     [](const ShopItemData* x, const ShopItemData* y) { return Before(*x, *y); });
    ListSkinSprites = PicturesById(ListSkinItemData);
    ListWeaponSprites = PicturesById(ListWeaponItemData);
}

int AssetController::ShopItemComparer(const ShopItemData& x, const ShopItemData& y) {
    // Level decides first: level 3 with goal 500 comes before level 5 with goal 10. Comparing
    // instead of subtracting cannot overflow.
    if (x.LevelLimit != y.LevelLimit) return x.LevelLimit < y.LevelLimit ? -1 : 1;
    if (x.UCTotal != y.UCTotal) return x.UCTotal < y.UCTotal ? -1 : 1;
    return 0;
}

void AssetController::UpdateSkinItemUC(int id, int current, bool saveData) {
    UpdateItemUC(SkinItems, ItemType::Skin, id, current, saveData);
}

void AssetController::UpdateWeaponItemUC(int id, int current, bool saveData) {
    UpdateItemUC(WeaponItems, ItemType::Weapon, id, current, saveData);
}

void AssetController::UpdateItemUC(std::map<int, ShopItemData*>& items, ItemType type, int id,
                                   int current, bool saveData) {
    auto it = items.find(id);
    if (it == items.end()) return;
    std::vector<int>* saved = SavedProgress(type);
    size_t index = static_cast<size_t>(id);
    // An ID past the end of the saved list, or no data store at all, counts as progress 0.
    int savedValue = saved && index < saved->size() ? (*saved)[index] : 0;
    // An equal value passes on purpose: at start DataController hands in the saved values
    // themselves, and the entries must still take them.
    if (current < savedValue) return;  // progress never goes down
    it->second->set_UCCurrent(current);
    if (!saveData || !saved) return;
    // Saving progress for ID 4 into a list of two grows it to five, with zeros for IDs 2 and 3.
    if (saved->size() <= index) saved->resize(index + 1, 0);
    (*saved)[index] = current;
    DataController::Instance()->SaveData();
}

void AssetController::UnlockSkin(int id) {
    auto it = SkinItems.find(id);
    if (it == SkinItems.end()) return;
    // If the saved progress is already above UCTotal, this update changes nothing, but the skin is
    // still equipped below.
    UpdateSkinItemUC(id, it->second->UCTotal, true);
    if (DataController* data = DataController::Instance()) data->Data.SkinID = id;
}

void AssetController::UnlockWeapon(int id) {
    auto it = WeaponItems.find(id);
    if (it == WeaponItems.end()) return;
    UpdateWeaponItemUC(id, it->second->UCTotal, true);
    if (DataController* data = DataController::Instance()) data->Data.WeaponID = id;
}

void AssetController::UnlockItem(const ShopItemData& item) {
    if (item.Type == ItemType::Weapon)
        UnlockWeapon(item.ID);
    else
        UnlockSkin(item.ID);
}

void AssetController::AddSkin() {
    AddItem(ListSkinItemData, ListSkinSprites, ItemType::Skin);
}

void AssetController::AddWeapon() {
    AddItem(ListWeaponItemData, ListWeaponSprites, ItemType::Weapon);
}

void AssetController::RemoveSkin(int index) {
    RemoveItem(ListSkinItemData, index);
}

void AssetController::RemoveWeapon(int index) {
    RemoveItem(ListWeaponItemData, index);
}

void AssetController::AddItem(std::vector<ShopItemData>& items,
                              const std::vector<platform::Ref<platform::Sprite>>& pictures,
                              ItemType type) {
    ShopItemData item;
    item.ID = static_cast<int>(items.size());
    item.Type = type;
    item.UCTotal = 1;
    // The last picture belongs to the highest ID and serves as a placeholder. It is read before
    // Index() replaces the list that this reference names.
    if (!pictures.empty()) item.AvatarSprite = pictures.back();
    items.push_back(std::move(item));
    Index();
}

void AssetController::RemoveItem(std::vector<ShopItemData>& items, int index) {
    // The index is a position in the sorted list, not an item ID; one outside the list is ignored.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    items.erase(items.begin() + index);
    Index();
}

}  // namespace game
