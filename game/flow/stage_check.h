#pragma once
#include <string>
#include <vector>

#include "game/flow/stage_limits.h"

namespace game {

class SingleStageController;

// What is wrong with a stage template, found on a fresh copy of it (its navigation mesh built,
// its parts not yet set up). Each entry is one reason in plain words, naming the part.
struct StageFaults {
    // Past StageLimits: nothing plays such a stage, not even when it is asked for by name.
    std::vector<std::string> unbounded;
    // The level cannot be played or cannot be won: no imposter, no floor, nothing to finish,
    // a character off the navigation mesh, a goal the imposter cannot walk to.
    std::vector<std::string> blocking;
    // The level plays, but a part of it does nothing: a manhole that leads nowhere.
    std::vector<std::string> minor;

    bool empty() const { return unbounded.empty() && blocking.empty() && minor.empty(); }
};

// Checks a stage against what play needs, its limits first: a stage past them is checked no
// further, since the other checks walk it. The navigation checks run only for a stage that
// carries a navigation surface: one without walks nowhere and is checked for its lists alone.
// A goal counts as reachable when the imposter can walk (through manholes too) to within the
// shortest weapon reach of any place its crewmate goes, or of the loot box.
StageFaults CheckStage(const SingleStageController& stage);

// The reasons as one text, "a; b; c".
std::string Describe(const std::vector<std::string>& reasons);

}  // namespace game
