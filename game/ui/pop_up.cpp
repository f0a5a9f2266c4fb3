/*
 * Shows and hides modal panels with short tweens and keeps one list, shared by all pop-ups, of
 * those that are up. Show appends to it and Hide removes from it, so CloseLatest finds the newest
 * at the end. The tweens ignore the time scale, so panels still move while game time is stopped.
 */
#include "game/ui/pop_up.h"

#include "game/ui/group_fade.h"
#include "game/ui/ui_services.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"

namespace game {

using namespace platform;

namespace {
constexpr float kHiddenScale = 1 / 1.1f;
}

void PopUp::ForgetShown() {
    std::erase_if(shown, [this](const Ref<PopUp>& p) { return !p || p.get() == this; });
}

void PopUp::Show() {
    // Removing first keeps one entry per pop-up: with A, B listed, showing A again gives B, A.
    ForgetShown();
    shown.push_back(this);
    if (UIButton* button = callButton.get()) button->set_enabled(false);
    if (Image* dimmer = bg.get()) {
        dimmer->gameObject()->SetActive(true);
        dimmer->color = {0, 0, 0, 0.8f};
    }
    CanvasGroup* panel = content.get();
    if (panel) {
        panel->blocksRaycasts = true;
        panel->transform()->set_localScale(Vector3::one() * kHiddenScale);
    }
    EventLog::Emit("screen", {{"name", gameObject()->name}});
    // Handlers run before the tweens start, with the panel still at its hidden scale.
    onShown.Invoke();
    if (panel) {
        Tween::Scale(panel->gameObject(), Vector3::one(), 0.1f)
            .SetEase(Ease::OutQuad)
            .SetIgnoreTimeScale();
        FadeGroup(panel, 1, 0.05f).SetIgnoreTimeScale();
    }
    UiServices::HideBanner();
}

void PopUp::Hide() {
    ForgetShown();
    Ref<PopUp> self = this;
    // Runs once the fade ends, or at once without a panel; the pop-up may be destroyed by then.
    auto hidden = [self] {
        PopUp* p = self.get();
        if (!p) return;
        if (Image* dimmer = p->bg.get()) dimmer->gameObject()->SetActive(false);
        if (UIButton* button = p->callButton.get()) button->set_enabled(true);
        UiServices::ShowBanner();
    };
    if (Image* dimmer = bg.get()) dimmer->color = Color::clear();
    CanvasGroup* panel = content.get();
    if (!panel) return hidden();
    Tween::Scale(panel->gameObject(), Vector3::one() * kHiddenScale, 0.1f)
        .SetEase(Ease::OutQuad)
        .SetIgnoreTimeScale();
    // Stops the panel taking clicks while it is still fading.
    panel->blocksRaycasts = false;
    FadeGroup(panel, 0, 0.1f).SetIgnoreTimeScale().SetOnComplete(hidden);
}

void PopUp::SetContent(const std::string& text) {
    if (Text* t = txtContent.get()) t->text = text;
}

void PopUp::SetCallback(std::function<void()> callback) {
    onYesCallback = std::move(callback);
}

void PopUp::OnCallback() {
    // Cleared before it runs, so a confirm that reopens the pop-up can store a new one.
    auto callback = std::move(onYesCallback);
    onYesCallback = nullptr;
    if (callback) callback();
}

bool PopUp::CloseLatest() {
    // Pop-ups deactivated without Hide are dropped here, so the back button skips them.
    std::erase_if(shown,
                  [](const Ref<PopUp>& p) { return !p || !p->gameObject()->activeInHierarchy(); });
    if (shown.empty()) return false;
    PopUp* latest = shown.back().get();
    EventLog::Emit("back", {{"closed", latest->gameObject()->name}});
    latest->Hide();
    return true;
}

}  // namespace game
