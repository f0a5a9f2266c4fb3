#pragma once
#include <string>
#include <vector>

namespace game {

class SingleStageController;

// What a stage template may hold, so that play, this check and the autoplay bot all stay bounded
// in time and memory (docs/architecture.md lists them for template authors). A far-off point
// makes every navigation search between it and the stage cover the whole distance; thousands
// of characters fill memory; a task of a billion seconds is forecast step by step.
struct StageLimits {
    static constexpr int kMaxCharacters = 100;    // imposters and crewmates, listed or not
    static constexpr int kMaxObjects = 5000;      // in the stage's tree, nested templates' included
    static constexpr float kMaxFloorReach = 500;  // metres from the origin to a floor's far edge
    static constexpr float kMargin = 10;      // metres past the floors' box that anything may stand
    static constexpr float kMaxScale = 1000;  // of any object, along each axis
    static constexpr float kMaxSeconds =
        120;                                // a crewmate's task, a trap's active time and cooldown
    static constexpr float kMaxSpeed = 20;  // metres a second, a crewmate's walk and a saw's
};

// The values of the stage past StageLimits, each naming its object and field: positions
// outside the floors' box grown by the margin (or not finite), floors reaching too far, too many
// characters or objects, scales, durations and speeds out of range. Needs no navigation mesh
// and runs on a template as well as on a copy.
std::vector<std::string> CheckLimits(const SingleStageController& stage);

}  // namespace game
