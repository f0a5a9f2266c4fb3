#pragma once
#include <string>

#include "game/characters/crew_mate.h"

namespace game {

// Kills a living crewmate and reports who did it ("imposter", "bullet"); a dead one, or none,
// is left alone, so no kill is reported twice.
void Kill(CrewMate* crewMate, const std::string& by);

}  // namespace game
