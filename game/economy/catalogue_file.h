#pragma once
#include <string>
#include <vector>

#include "game/economy/shop_item_data.h"

namespace game {

// The catalogue as its file holds it: {"ListSkinItemData": [...], "ListWeaponItemData": [...]},
// each entry an object of ShopItemData fields (enums by name, pictures, materials and sounds as
// {"asset": path}). An entry's kind comes from its list.
class CatalogueFile {
public:
    std::vector<ShopItemData> ListSkinItemData;
    std::vector<ShopItemData> ListWeaponItemData;
    // IDs index the pictures and the saved progress lists, so they stay small.
    static constexpr int MostID = 999;

    // Reads the file at that resource path. Damage never stops the game: an entry that cannot
    // be read, or repeats an ID, is left out and a file that cannot be read gives an empty
    // catalogue, each with an error naming the file and the place. errors counts them.
    static CatalogueFile Load(const std::string& path, int* errors = nullptr);
    // The same from text; source names it in messages.
    static CatalogueFile Parse(const std::string& text, const std::string& source,
                               int* errors = nullptr);
};

}  // namespace game
