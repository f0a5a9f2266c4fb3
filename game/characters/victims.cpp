#include "game/characters/victims.h"

#include "game/flow/vibration.h"
#include "platform/core/event_log.h"

namespace game {

void Kill(CrewMate* crewMate, const std::string& by) {
    if (!crewMate || crewMate->IsDead()) return;
    platform::EventLog::Emit("kill", {{"victim", crewMate->gameObject()->name}, {"by", by}});
    Vibrate(Vibration::Kill);
    crewMate->Die();
}

}  // namespace game
