/*
 * Announces a crewmate's death before carrying it out: the event log and vibration come first,
 * then, unless a trap did it, the hit stop, camera shake and hint.
 */
#include "game/characters/victims.h"

#include "game/flow/hit_stop.h"
#include "game/flow/vibration.h"
#include "game/scenery/camera_controller.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/event_log.h"

namespace game {

void Kill(CrewMate* crewMate, const std::string& by) {
    if (!crewMate || crewMate->IsDead()) return;
    platform::EventLog::Emit("kill", {{"victim", crewMate->gameObject()->name}, {"by", by}});
    Vibrate(Vibration::Kill);
    if (by != "trap") {  // the player's own blow or shot
        HitStop();
        // Either controller may be absent; its effect is then skipped and the kill still goes
        // through.
        if (CameraController* camera = CameraController::Instance()) camera->Shake();
        if (GameUIController* ui = GameUIController::Instance())
            ui->ShowHint("bodies_alarm", "Bodies raise the alarm");
    }
    crewMate->Die();
}

}  // namespace game
