#include "game/flow/stage_parts.h"

#include "game/characters/character.h"
#include "game/characters/crew_mate.h"
#include "game/characters/imposter.h"

namespace game::parts {

namespace {

Character* CharacterOn(const platform::GameObject& object) {
    return object.GetComponent<Character>();
}

Imposter* ImposterOn(const platform::GameObject& object) {
    return object.GetComponent<Imposter>();
}

}  // namespace

void SetUpCharacter(platform::GameObject& character, State state, CharacterAnimationState anim,
                    float direction) {
    if (Character* c = CharacterOn(character)) c->SetUp({}, state, anim, direction);
}
void ResetStates(platform::GameObject& character) {
    if (Character* c = CharacterOn(character)) c->ResetStates();
}
void KeepMoving(platform::GameObject& character) {
    if (Character* c = CharacterOn(character)) c->KeepMoving();
}
void GetCaught(platform::GameObject& imposter) {
    if (Imposter* i = ImposterOn(imposter)) i->GetCaught();
}
bool IsImposter(const platform::GameObject& object) {
    return ImposterOn(object) != nullptr;
}
std::optional<State> CurrentState(const platform::GameObject& character) {
    if (Character* c = CharacterOn(character)) return c->CurrentState;
    return std::nullopt;
}
void SetSkinOrWeapon(platform::GameObject& imposter, const ShopItemData& item) {
    if (Imposter* i = ImposterOn(imposter)) i->SetSkinOrWeapon(item);
}
void HandleJoystick(platform::GameObject& imposter, platform::Vector2 direction) {
    if (Imposter* i = ImposterOn(imposter)) i->HandleJoystick(direction);
}
void OnRelease(platform::GameObject& imposter) {
    if (Imposter* i = ImposterOn(imposter)) i->OnRelease();
}

void StartMoving(platform::GameObject& crewMate) {
    if (CrewMate* c = crewMate.GetComponent<CrewMate>()) c->StartMoving();
}

// No loot, trap or manhole class exists yet: such a placed part does nothing when called and
// reports itself as none of these kinds.

void SetUpLoot(platform::GameObject&) {}
void SelfReset(platform::GameObject&, const StageTransform&) {}
bool IsLootBox(const platform::GameObject&) {
    return false;
}
std::optional<int> CoinValue(const platform::GameObject&) {
    return std::nullopt;
}
void PlayCollection(platform::GameObject&) {}
void Appear(platform::GameObject&, float) {}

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
