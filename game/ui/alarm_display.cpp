// The alarm as GameUIController shows it: the bar running out with the seconds left, pulsing,
// the screen's edges tinted red more deeply as time runs out, and the caller marked.
#include <cmath>
#include <numbers>

#include "game/ui/game_ui_controller.h"
#include "game/ui/ui_helpers.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

namespace game {

using namespace platform;

namespace {

constexpr float kPulsesPerSecond = 2;
constexpr float kPulseGrowth = 0.06f;  // the bar's scale at the top of a pulse, above 1
constexpr float kMarkLift = 0.05f;     // the caller's ring just above the floor

}  // namespace

// Drives ShowAlarmMoment with a linear tween from 0 to 1 over `duration` seconds; the id is kept
// so that HideAlarm can stop it.
void GameUIController::ShowAlarm(float duration, std::function<void()> callback) {
    SetActive(alarm.get(), true);
    SetObjectActive(alarmEdge.get(), true);
    Ref<GameUIController> self = this;
    // Draws the first moment at once, so nothing of an earlier alarm shows before the tween's
    // first step.
    ShowAlarmMoment(0, duration);
    alarmTweenID = Tween::Value<float>(gameObject(), 0.0f, 1.0f, duration,
                                       [self, duration](float v) {
                                           if (GameUIController* ui = self.get())
                                               ui->ShowAlarmMoment(v, duration);
                                       })
                       .SetEase(Ease::Linear)
                       .SetOnComplete(std::move(callback))
                       .id();
}

void GameUIController::ShowAlarmMoment(float share, float duration) {
    if (Image* f = alarmFill.get()) f->set_fillAmount(share);
    const float elapsed = share * duration;
    // Rounds up: at share 0.25 of 10 s, 7.5 s are left and the label reads 8. The 1e-4 keeps a
    // float error just above 7 from reading 8 too.
    if (Text* t = txtAlarmTime.get())
        t->text = std::to_string(static_cast<int>(std::ceil(duration - elapsed - 1e-4f)));
    // The absolute value makes two peaks of each sine period: at 0.25 s and 0.75 s the bar reaches
    // scale 1.06.
    const float pulse = std::fabs(std::sin(elapsed * kPulsesPerSecond * std::numbers::pi_v<float>));
    if (GameObject* bar = alarm.get())
        bar->transform()->set_localScale(Vector3::one() * (1 + kPulseGrowth * pulse));
    if (Image* edge = alarmEdge.get()) {
        Color c = edge->color;
        // From 0.2 * 0.6 = 0.12 at the start up to 0.55 for a peak at the very end.
        c.a = (0.2f + 0.35f * share) * (0.6f + 0.4f * pulse);
        edge->color = c;
    }
}

void GameUIController::HideAlarm() {
    // Cancelled by id, because the coin count runs on this same object and must go on.
    Tweens::Cancel(alarmTweenID);
    SetActive(alarm.get(), false);
    SetObjectActive(alarmEdge.get(), false);
    ClearCallerMark(markedCaller.get());
}

void GameUIController::MarkCaller(Transform* caller) {
    markedCaller = caller;
    SetActive(callerMark.get(), caller != nullptr);
    // Places the ring now, not at its old spot until the next LateUpdate.
    LateUpdate();
}

void GameUIController::ClearCallerMark(const Transform* caller) {
    // A late call for an earlier caller leaves the newer mark alone.
    if (caller != markedCaller.get()) return;
    markedCaller = nullptr;
    SetActive(callerMark.get(), false);
}

void GameUIController::LateUpdate() {
    GameObject* mark = callerMark.get();
    if (!mark || !mark->activeSelf()) return;
    if (!markedCaller) return SetActive(mark, false);
    const Vector3 at = markedCaller->position();
    mark->transform()->set_position({at.x, at.y, at.z - kMarkLift});
}

}  // namespace game
