#pragma once

namespace game {

// A blow that lands holds the action for a moment: game time runs at `scale` for `seconds` of
// real time, then at full speed again. A pause meanwhile (time stopped) is left as it is.
void HitStop(float seconds = 0.06f, float scale = 0.1f);

}  // namespace game
