/*
 * Hides a row of stars, then reveals them in order from a coroutine: earned ones turn white and
 * pop, the rest take the disabled colour.
 */
#include "game/ui/ui_rate.h"

#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

void UIRate::SetUp(int rate, float delay) {
    for (auto& star : rateStars)
        if (Image* s = star.get()) s->color = {1, 1, 1, 0};
    StartCoroutine(CoShowUp(rate, delay));
}

Co UIRate::CoShowUp(int rate, float delay) {
    co_await Wait(delay);
    for (size_t i = 0; i < rateStars.size(); ++i) {
        bool earned = static_cast<int>(i) < rate;
        if (Image* star = rateStars[i].get()) {
            star->color = earned ? Color::white() : disableColor;
            if (earned) {
                star->transform()->set_localScale(Vector3::one() * 0.5f);
                Tween::Scale(star->gameObject(), Vector3::one(), 0.2f).SetEase(Ease::OutBack);
            }
        }
        // The wait also follows unset and unearned entries, so with 0.2 the third star comes 0.4 s
        // after the initial delay.
        co_await Wait(effectDelay);
    }
}

}  // namespace game
