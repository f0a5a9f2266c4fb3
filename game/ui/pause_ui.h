#pragma once
#include "game/ui/pop_up.h"

namespace game {

// The pause pop-up: a plain pop-up under its own name.
class PauseUI : public PopUp {};

}  // namespace game
