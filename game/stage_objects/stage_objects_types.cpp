/*
 * Registers the stage's component classes by name with the platform's component registry.
 */
#include "game/stage_objects/stage_objects_types.h"

#include "game/stage_objects/laser_trap.h"
#include "game/stage_objects/loot_box.h"
#include "game/stage_objects/manhole.h"
#include "game/stage_objects/obstacle.h"
#include "game/stage_objects/saw.h"
#include "game/stage_objects/trap_switch.h"
#include "game/stage_objects/watch_camera.h"
#include "platform/scene/component_registry.h"

namespace game {

// The strings are the names the scene files use, so renaming one here means changing those files
// too. A derived class such as LootBox or Saw needs its own entry beside its base's.
void RegisterStageObjectTypes() {
    platform::RegisterComponent<Trap>("Trap");
    platform::RegisterComponent<Saw>("Saw");
    platform::RegisterComponent<LaserTrap>("LaserTrap");
    platform::RegisterComponent<WatchCamera>("WatchCamera");
    platform::RegisterComponent<TrapSwitch>("TrapSwitch");
    platform::RegisterComponent<Manhole>("Manhole");
    platform::RegisterComponent<Loot>("Loot");
    platform::RegisterComponent<LootBox>("LootBox");
    platform::RegisterComponent<Obstacle>("Obstacle");
}

}  // namespace game
