#include "game/characters/characters_types.h"

#include "game/characters/animation_event_controller.h"
#include "game/characters/moving_thing.h"
#include "platform/scene/component_registry.h"

namespace game {

void RegisterCharacterTypes() {
    platform::RegisterComponent<AnimationEventController>("AnimationEventController");
    platform::RegisterComponent<MovingThing>("MovingThing");
}

}  // namespace game
