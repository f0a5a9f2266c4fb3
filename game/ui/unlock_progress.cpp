#include "game/ui/unlock_progress.h"

#include <algorithm>

#include "platform/math/checked_cast.h"

namespace game {

UnlockProgress ComputeUnlockProgress(int level, int previousLimit, int nextLimit) {
    int span = nextLimit - previousLimit;
    // Two items of the track at the same level: the second is reached with the first.
    if (span == 0) return {0, 1};
    int before = level - 1 >= 1 ? level - 2 - previousLimit : 0;
    int after = level - 1 - previousLimit;
    UnlockProgress p{static_cast<float>(before) / static_cast<float>(span),
                     static_cast<float>(after) / static_cast<float>(span)};
    if (p.to < 0) p.to = 1;
    // A level below the previous item's (a capped level) would show a negative percentage, and
    // one stepped past the next item's (a skip) more than the whole bar.
    p.from = std::clamp(p.from, 0.0f, 1.0f);
    p.to = std::min(p.to, 1.0f);
    return p;
}

int Percent(float share) {
    return platform::SaturatingCast<int>(static_cast<double>(share) * 100);
}

std::string PercentText(float share) {
    return std::to_string(Percent(share)) + "%";
}

}  // namespace game
