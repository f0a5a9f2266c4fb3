#include "game/characters/victims.h"

#include "platform/core/event_log.h"

namespace game {

Character* CrewMateOf(const platform::Collider& collider) {
    auto* character = collider.GetComponentInParent<Character>();
    return character && character->Type == CharacterType::CrewMate ? character : nullptr;
}

void Kill(Character* crewMate, const std::string& by) {
    if (!crewMate || crewMate->IsDead()) return;
    platform::EventLog::Emit("kill", {{"victim", crewMate->gameObject()->name}, {"by", by}});
    crewMate->Die();
}

}  // namespace game
