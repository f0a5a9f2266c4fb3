#include "game/ui/level_selector_ui.h"

namespace game {

using namespace platform;

void LevelSelectorUI::OnEnable() {
    StartCoroutine(CoScrollToTop());
}

Co LevelSelectorUI::CoScrollToTop() {
    co_await EndOfFrame();  // the list is laid out by then
    if (ScrollRect* scroll = scrollRect.get()) scroll->set_verticalNormalizedPosition(1);
}

}  // namespace game
