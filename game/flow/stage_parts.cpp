/*
 * Forwards the stage flow's calls to the component that a plain game object carries, looking that
 * component up afresh on each call and keeping no state here. Commands pass straight through when
 * the component is found, while queries turn its absence into an empty optional or false. A caller
 * can therefore run them over a mixed list without sorting it by kind first. The wiring calls
 * differ when repeated: SetSwitchTraps replaces what a switch holds, LinkPortal adds to what a
 * manhole holds.
 */
#include "game/flow/stage_parts.h"

#include "game/characters/character.h"
#include "game/characters/crew_mate.h"
#include "game/characters/imposter.h"
#include "game/stage_objects/loot.h"
#include "game/stage_objects/manhole.h"
#include "game/stage_objects/obstacle.h"
#include "game/stage_objects/trap.h"
#include "game/stage_objects/trap_switch.h"

namespace game::parts {

namespace {

// A const object still yields a mutable component, so read-only queries and commands share this
// one lookup.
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
void Tap(platform::GameObject& imposter, platform::Vector2 screenPoint) {
    if (Imposter* i = ImposterOn(imposter)) i->Tap(screenPoint);
}

// Needs a CrewMate, unlike KeepMoving, which accepts whatever carries a Character.
void StartMoving(platform::GameObject& crewMate) {
    if (CrewMate* c = crewMate.GetComponent<CrewMate>()) c->StartMoving();
}
// The result is never empty, since the object's own position goes in before the class is looked
// up. Repeated places are kept, so a task set on a waypoint appears twice.
std::vector<platform::Vector3> CrewPlaces(const platform::GameObject& crewMate) {
    // Height is dropped because stored routes lie slightly above the floor: a waypoint at (2, 3,
    // -0.1) comes back as (2, 3, 0), on the same plane as the other places.
    auto ground = [](platform::Vector3 p) { return platform::Vector3{p.x, p.y, 0}; };
    std::vector<platform::Vector3> places{ground(crewMate.transform()->position())};
    const CrewMate* c = crewMate.GetComponent<CrewMate>();
    if (!c) return places;
    // A crewmate may have no stored route; its task places still follow.
    if (platform::PointArray route = c->StoredRoute())
        for (platform::Vector3 p : *route) places.push_back(ground(p));
    for (const auto& task : c->taskPoints)
        if (task) places.push_back(ground(task->position()));
    return places;
}

// Loot.

void SetUpLoot(platform::GameObject& loot) {
    if (Loot* l = loot.GetComponent<Loot>()) l->SetUp();
}
void SelfReset(platform::GameObject& part, const StageTransform& at) {
    // Two separate tests rather than an either-or: the caller need not know which kind of part it
    // holds, and one carrying both classes would have both reset.
    if (Loot* l = part.GetComponent<Loot>()) l->SelfReset(at);
    if (Obstacle* o = part.GetComponent<Obstacle>()) o->SelfReset(at);
}
bool IsLootBox(const platform::GameObject& loot) {
    const Loot* l = loot.GetComponent<Loot>();
    return l && l->Type == LootType::LootBox;
}
// Empty means "not a coin", which differs from a coin worth 0, so test for presence rather than
// for a non-zero value.
std::optional<int> CoinValue(const platform::GameObject& loot) {
    const Loot* l = loot.GetComponent<Loot>();
    if (!l || l->Type != LootType::Coin) return std::nullopt;
    return l->Value;
}
void PlayCollection(platform::GameObject& loot) {
    if (Loot* l = loot.GetComponent<Loot>()) l->OnCollected(nullptr);
}
void Appear(platform::GameObject& loot, float delay) {
    if (Loot* l = loot.GetComponent<Loot>()) l->Appear(delay);
}

// Traps and switches.

std::optional<int> TrapSwitchIndex(const platform::GameObject& trap) {
    // An index of 0 is still a value here. When matching a trap to a switch, check that both
    // optionals are filled first: two empty ones compare equal, which would pair objects that are
    // neither.
    if (const Trap* t = trap.GetComponent<Trap>()) return t->SwitchIndex;
    return std::nullopt;
}
std::optional<TrapType> TrapKind(const platform::GameObject& trap) {
    if (const Trap* t = trap.GetComponent<Trap>()) return t->Type;
    return std::nullopt;
}
std::optional<int> SwitchIndex(const platform::GameObject& trapSwitch) {
    if (const TrapSwitch* s = trapSwitch.GetComponent<TrapSwitch>()) return s->SwitchIndex;
    return std::nullopt;
}
// False covers both a trap that waits to be turned on and an object that is no trap; TrapKind
// tells them apart.
bool AutoStart(const platform::GameObject& trap) {
    const Trap* t = trap.GetComponent<Trap>();
    return t && t->autoStart;
}
void Turn(platform::GameObject& trap, bool on) {
    if (Trap* t = trap.GetComponent<Trap>()) t->Turn(on);
}
void Switch(platform::GameObject& trapSwitch) {
    if (TrapSwitch* s = trapSwitch.GetComponent<TrapSwitch>()) s->Switch();
}
// The list is the switch's whole new set, so an empty list leaves it with no traps. Entries must
// not be null, as each is dereferenced; those without a Trap are skipped.
void SetSwitchTraps(platform::GameObject& trapSwitch,
                    const std::vector<platform::GameObject*>& traps) {
    TrapSwitch* s = trapSwitch.GetComponent<TrapSwitch>();
    if (!s) return;
    // Clearing first lets this run again for the same switch without adding its traps twice.
    s->RemoveAllTraps();
    for (platform::GameObject* trap : traps)
        if (Trap* t = trap->GetComponent<Trap>()) s->Add(t);
}

// Manholes.

std::optional<int> ManholeIndex(const platform::GameObject& obstacle) {
    if (const Manhole* m = obstacle.GetComponent<Manhole>()) return m->Index;
    return std::nullopt;
}
// Links one way only: a pair that leads both ways needs a second call with the arguments swapped.
// Repeating a call appends the same link again.
void LinkPortal(platform::GameObject& manhole, platform::GameObject& other) {
    Manhole* from = manhole.GetComponent<Manhole>();
    Manhole* to = other.GetComponent<Manhole>();
    if (from && to) from->ListLinkedPortals.emplace_back(to);
}

}  // namespace game::parts
