/*
 * Ties the AssetController and DataController classes to the string names they go by in the
 * component registry.
 */
#include "game/economy/economy_types.h"

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterEconomyTypes() {
    platform::RegisterComponent<AssetController>("AssetController");
    platform::RegisterComponent<DataController>("DataController");
}

}  // namespace game
