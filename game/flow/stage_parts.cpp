#include "game/flow/stage_parts.h"

namespace game::parts {

// No character, loot, trap or manhole class exists yet: a placed part does nothing when called
// and reports itself as none of these kinds.

void SetUpCharacter(platform::GameObject&, State, CharacterAnimationState, float) {}
void ResetStates(platform::GameObject&) {}
void StartMoving(platform::GameObject&) {}
void KeepMoving(platform::GameObject&) {}
void GetCaught(platform::GameObject&) {}
bool IsImposter(const platform::GameObject&) {
    return false;
}
std::optional<State> CurrentState(const platform::GameObject&) {
    return std::nullopt;
}
void SetSkinOrWeapon(platform::GameObject&, const ShopItemData&) {}
void HandleJoystick(platform::GameObject&, platform::Vector2) {}
void OnRelease(platform::GameObject&) {}

void SetUpLoot(platform::GameObject&) {}
void SelfReset(platform::GameObject&, const StageTransform&) {}
bool IsLootBox(const platform::GameObject&) {
    return false;
}
std::optional<int> CoinValue(const platform::GameObject&) {
    return std::nullopt;
}
void PlayCollection(platform::GameObject&) {}

std::optional<int> TrapSwitchIndex(const platform::GameObject&) {
    return std::nullopt;
}
std::optional<int> SwitchIndex(const platform::GameObject&) {
    return std::nullopt;
}
bool AutoStart(const platform::GameObject&) {
    return false;
}
void Turn(platform::GameObject&, bool) {}
void Switch(platform::GameObject&) {}
void SetSwitchTraps(platform::GameObject&, const std::vector<platform::GameObject*>&) {}

std::optional<int> ManholeIndex(const platform::GameObject&) {
    return std::nullopt;
}
void LinkPortal(platform::GameObject&, platform::GameObject&) {}

}  // namespace game::parts
