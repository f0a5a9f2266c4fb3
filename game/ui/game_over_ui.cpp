/*
 * Starts a one-second count from zero to the stored score.
 */
#include "game/ui/game_over_ui.h"

#include "game/ui/count_up.h"

namespace game {

void GameOverUI::OnShown() {
    if (txtScore) CountUp(gameObject(), txtScore.get(), 0, static_cast<float>(score), 1);
}

}  // namespace game
