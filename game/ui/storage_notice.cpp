/*
 * Checks the data controller for a pending storage notice on every update and shows it.
 */
#include "game/ui/storage_notice.h"

#include "game/economy/data_controller.h"

namespace game {

void StorageNotice::Update() {
    DataController* data = DataController::Instance();
    if (!data || !data->TakeStorageNotice()) return;
    SetContent(Message);
    Show();
}

}  // namespace game
