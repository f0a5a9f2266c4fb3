#pragma once

namespace game {

// The moments of play that the phone marks with a vibration.
enum class Vibration { Kill, Caught, Reward };

// Vibrates for `what` when the player has vibration on (the haptic toggle), through the
// platform's haptics; each vibration is a `haptic` event. Off, nothing happens at all.
void Vibrate(Vibration what);

}  // namespace game
