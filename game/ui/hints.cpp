// One-time hints of GameUIController: a rule told in play at the moment it matters, and a
// level's new mechanic on its home screen, each shown once and remembered in the preferences.
#include "game/ui/game_ui_controller.h"
#include "game/ui/group_fade.h"
#include "game/ui/ui_helpers.h"
#include "platform/core/event_log.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tweens.h"

namespace game {

using namespace platform;

namespace {

constexpr float kHintSeconds = 2.5f;  // how long a hint stays before it fades
constexpr float kHintFade = 0.25f;

std::string SeenKey(const std::string& name) {
    return "Hint." + name;
}

// True the first time only: the hint is saved as seen before it shows.
bool FirstTime(const std::string& name) {
    const std::string key = SeenKey(name);
    if (Prefs::GetInt(key) != 0) return false;
    Prefs::SetInt(key, 1);
    EventLog::Emit("hint", {{"name", name}});
    return true;
}

}  // namespace

void GameUIController::ShowHint(const std::string& name, const std::string& text) {
    if (!FirstTime(name)) return;
    CanvasGroup* group = hint.get();
    if (!group) return;
    if (txtHint) txtHint->text = text;
    Tweens::Cancel(group->gameObject());
    // Real time: a hit-stop does not hold it, a pause does not hide it.
    Ref<CanvasGroup> shown = group;
    FadeGroup(group, 1, kHintFade).SetIgnoreTimeScale().SetOnComplete([shown] {
        if (CanvasGroup* g = shown.get())
            FadeGroup(g, 0, kHintFade).SetDelay(kHintSeconds).SetIgnoreTimeScale();
    });
}

void GameUIController::ShowNewMechanic(
    const std::vector<std::pair<std::string, std::string>>& mechanics) {
    SetActive(newMechanic.get(), false);
    for (const auto& [name, label] : mechanics) {
        if (!FirstTime(name)) continue;
        if (txtNewMechanic) txtNewMechanic->text = label;
        SetActive(newMechanic.get(), true);
        return;
    }
}

}  // namespace game
