#pragma once
#include <vector>

#include "game/stage_objects/loot.h"
#include "platform/math/vector3.h"

namespace game {

// A loot that the imposter's blow breaks: it vanishes, scatters its `Value` in coins around
// itself and counts as one of the stage's goals.
class LootBox : public Loot {
public:
    LootBox() { Type = LootType::LootBox; }

    void OnHit();

    // The local offsets the coins land on: whole units from -2 to 1 on each axis, on cells
    // that no obstacle fills and no other coin of this box took. When every cell is taken,
    // coins share cells; when every cell is blocked, they land on the box's own spot.
    std::vector<platform::Vector3> DropOffsets(int count) const;
};

}  // namespace game
