#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace game {

// The kill progress bar with its row of star marks.
class UILevelProgress : public platform::Behaviour {
public:
    platform::Ref<platform::Image> fill;
    std::vector<platform::Ref<platform::GameObject>> starsPass;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("fill", fill);
        v("starsPass", starsPass);
    }

    // Fills the bar to `amount` (over `duration` when positive) and shows the first `starPass`
    // marks at once.
    void SetProgress(float amount, int starPass, float duration);
};

}  // namespace game
