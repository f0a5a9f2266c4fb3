/*
 * Makes the character components known by name, so that scene files can ask for them, and one
 * Bullet method known by name for timers. It has to run before a scene that uses these names is
 * loaded.
 */
#include "game/characters/characters_types.h"

#include "game/characters/animation_event_controller.h"
#include "game/characters/bullet.h"
#include "game/characters/char_anim_controller.h"
#include "game/characters/crew_mate.h"
#include "game/characters/field_of_view.h"
#include "game/characters/imposter.h"
#include "game/characters/moving_thing.h"
#include "game/characters/route_drawing.h"
#include "game/characters/skin_controller.h"
#include "game/characters/weapon_controller.h"
#include "platform/scene/component_registry.h"

namespace game {

// The strings are what scene files refer to, so they must stay as they are even when a C++ class
// is renamed.
void RegisterCharacterTypes() {
    platform::RegisterComponent<AnimationEventController>("AnimationEventController");
    platform::RegisterComponent<MovingThing>("MovingThing");
    platform::RegisterComponent<CharAnimController>("CharAnimController");
    platform::RegisterComponent<Imposter>("Imposter");
    platform::RegisterComponent<WeaponController>("WeaponController");
    platform::RegisterComponent<SkinController>("SkinController");
    platform::RegisterComponent<Bullet>("Bullet");
    // Bullet passes this same string to Invoke and CancelInvoke; the spellings must agree for the
    // timer to find the method.
    platform::RegisterMethod<Bullet>("SelfDestruct", &Bullet::SelfDestruct);
    platform::RegisterComponent<FieldOfView>("FieldOfView");
    platform::RegisterComponent<RouteDrawing>("RouteDrawing");
    platform::RegisterComponent<CrewMate>("CrewMate");
}

}  // namespace game
