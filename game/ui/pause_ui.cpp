/*
 * Ties the global time scale to the pop-up: 0 on Show, then 1 on Hide, whatever it was before.
 */
#include "game/ui/pause_ui.h"

#include "game/ui/ui_helpers.h"
#include "game/ui/ui_services.h"
#include "platform/core/time.h"

namespace game {

void PauseUI::Show() {
    PopUp::Show();
    platform::Time::set_timeScale(0);
}

void PauseUI::Hide() {
    PopUp::Hide();
    platform::Time::set_timeScale(1);
    if (UiServices::InPlay()) EmitScreen("in_game");
}

}  // namespace game
