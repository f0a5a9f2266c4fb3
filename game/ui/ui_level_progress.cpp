/*
 * Drives a fill bar and a row of marks from one call; the bar may glide to its value while the
 * marks switch at once.
 */
#include "game/ui/ui_level_progress.h"

#include "platform/tween/tween.h"

namespace game {

using namespace platform;

void UILevelProgress::SetProgress(float amount, int starPass, float duration) {
    if (Image* bar = fill.get()) {
        if (duration > 0) {
            // The callback looks the image up again on each step, so a bar destroyed in mid-tween
            // is skipped.
            Ref<Image> target = bar;
            Tween::Value<float>(bar->gameObject(), bar->fillAmount(), amount, duration,
                                [target](float a) {
                                    if (Image* b = target.get()) b->set_fillAmount(a);
                                })
                .SetEase(Ease::Linear);
        } else {
            bar->set_fillAmount(amount);
        }
    }
    for (size_t i = 0; i < starsPass.size(); ++i) {
        // With starPass 2 and three marks, indexes 0 and 1 show and 2 hides.
        if (GameObject* star = starsPass[i].get()) star->SetActive(static_cast<int>(i) < starPass);
    }
}

}  // namespace game
