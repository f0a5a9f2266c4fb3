#pragma once
#include <optional>
#include <vector>

#include "game/flow/enums.h"
#include "game/flow/stage_transform.h"
#include "platform/core/game_object.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace game {

class ShopItemData;

// A stage lists its characters, loot, traps and manholes as plain objects; this is the one
// place the flow reaches the classes on them. A part without its class does nothing when
// called and reports no kind.
namespace parts {

// Characters.
void SetUpCharacter(platform::GameObject& character, State state, CharacterAnimationState anim,
                    float direction);
void ResetStates(platform::GameObject& character);
void StartMoving(platform::GameObject& crewMate);
// The ground points a crewmate goes to: where it stands, then its route's waypoints and its
// task places; where it stands alone for an object that is no crewmate.
std::vector<platform::Vector3> CrewPlaces(const platform::GameObject& crewMate);
void KeepMoving(platform::GameObject& character);
void GetCaught(platform::GameObject& imposter);
bool IsImposter(const platform::GameObject& object);
// The character's state; none for an object that is no character.
std::optional<State> CurrentState(const platform::GameObject& character);
void SetSkinOrWeapon(platform::GameObject& imposter, const ShopItemData& item);
// The joystick's direction in screen axes, and its release.
void HandleJoystick(platform::GameObject& imposter, platform::Vector2 direction);
void OnRelease(platform::GameObject& imposter);
// A press of the in-game touch surface at a screen point (a walk, a chase, a manhole).
void Tap(platform::GameObject& imposter, platform::Vector2 screenPoint);

// Loot.
void SetUpLoot(platform::GameObject& loot);
// Puts a loot or an obstacle back where the stage found it.
void SelfReset(platform::GameObject& part, const StageTransform& at);
bool IsLootBox(const platform::GameObject& loot);
// The coins a loot adds when collected; none for keys and loot boxes.
std::optional<int> CoinValue(const platform::GameObject& loot);
// Plays a coin's collection (spin and fade).
void PlayCollection(platform::GameObject& loot);
// Pops a freshly dropped coin into view after `delay` seconds.
void Appear(platform::GameObject& loot, float delay);

// Traps and switches.
std::optional<int> TrapSwitchIndex(const platform::GameObject& trap);
std::optional<TrapType> TrapKind(const platform::GameObject& trap);
std::optional<int> SwitchIndex(const platform::GameObject& trapSwitch);
bool AutoStart(const platform::GameObject& trap);
void Turn(platform::GameObject& trap, bool on);
void Switch(platform::GameObject& trapSwitch);
void SetSwitchTraps(platform::GameObject& trapSwitch,
                    const std::vector<platform::GameObject*>& traps);

// Manholes: the index that links them, none for an obstacle that is no manhole.
std::optional<int> ManholeIndex(const platform::GameObject& obstacle);
void LinkPortal(platform::GameObject& manhole, platform::GameObject& other);

}  // namespace parts

}  // namespace game
