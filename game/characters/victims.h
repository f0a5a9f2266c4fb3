#pragma once
#include <string>

#include "game/characters/character.h"
#include "platform/physics/collider.h"

namespace game {

// The crewmate a collider belongs to (its own object or a parent), dead or alive; none when
// the collider is no crewmate's.
Character* CrewMateOf(const platform::Collider& collider);

// Kills a living crewmate and reports who did it ("imposter", "bullet"); a dead one, or none,
// is left alone, so no kill counts twice.
void Kill(Character* crewMate, const std::string& by);

}  // namespace game
