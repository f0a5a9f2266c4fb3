/*
 * Puts one shop item's material and head piece on a character's models, skipping empty entries.
 */
#include "game/characters/skin_controller.h"

#include "game/economy/shop_item_data.h"

namespace game {

void SkinController::SetData(const ShopItemData& data) {
    platform::Material* main = data.MainMaterial.get();
    for (auto& r : meshRendererMains)
        if (r) r->set_sharedMaterial(main);
    // The ID is the index: ID 2 activates only headSets[2], and an ID outside the list hides every
    // piece.
    for (size_t k = 0; k < headSets.size(); ++k)
        if (headSets[k]) headSets[k]->SetActive(static_cast<int>(k) == data.ID);
    for (auto& r : meshRendererCorpses)
        if (r) r->set_sharedMaterials({main, bloodMaterial.get(), boneMaterial.get()});
    for (auto& r : meshRendererCorpseBackpacks)
        if (r) r->set_sharedMaterial(main);
}

}  // namespace game
