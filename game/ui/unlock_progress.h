#pragma once
#include <string>

namespace game {

// How far the player has come toward the next item of the level-unlock track, before and after
// the level just completed, as shares of the levels between the previous item and that one,
// each held to 0 … 1.
struct UnlockProgress {
    float from = 0;
    float to = 0;
    // The item's level is reached or passed (a skipped level may step past it).
    bool Reached() const { return to >= 1.0f; }
};

// `level` is the saved level, already past the completed one; `previousLimit` the required level
// of the last item reached (0 for none), `nextLimit` that of the item offered.
UnlockProgress ComputeUnlockProgress(int level, int previousLimit, int nextLimit);

// The share in whole percent, truncated toward zero, and as the screen writes it ("33%").
int Percent(float share);
std::string PercentText(float share);

}  // namespace game
