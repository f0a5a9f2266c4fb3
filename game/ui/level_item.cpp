/*
 * Switches a level cell between its reached and locked looks.
 */
#include "game/ui/level_item.h"

#include "game/ui/ui_services.h"

namespace game {

using namespace platform;

void LevelItem::SetUp(int id) {
    Level = id;
    // No saved level counts as 1: cell 1 is reached, cell 2 is not.
    bool reached = UiServices::SavedLevel().value_or(1) >= id;
    if (btnPlay) btnPlay->SetActive(reached);
    if (avatar) avatar->gameObject()->SetActive(reached);
    if (unknownMark) unknownMark->SetActive(!reached);
    if (txtLevel) txtLevel->gameObject()->SetActive(!reached);
}

}  // namespace game
