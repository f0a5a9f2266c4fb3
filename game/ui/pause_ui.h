#pragma once
#include "game/ui/pop_up.h"

namespace game {

// The pause pop-up: game time stands still while it is up.
class PauseUI : public PopUp {
public:
    void Show() override;
    // Time runs again, and the player is back in play (`screen` `in_game`) unless the level
    // was left meanwhile.
    void Hide() override;
};

}  // namespace game
