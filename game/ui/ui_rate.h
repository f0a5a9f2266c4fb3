/*
 * Holds the stars and timing of a rating row; SetUp blanks the row and starts the coroutine that
 * lights it.
 */
#pragma once
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace game {

// A row of rating stars revealed one by one.
class UIRate : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Image>> rateStars;
    // Tint of a star that was not earned; black at quarter opacity by default.
    platform::Color disableColor{0, 0, 0, 0.25f};
    // Seconds between one star and the next.
    float effectDelay = 0.2f;
    platform::Ref<platform::AudioClip> sfxStar;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("rateStars", rateStars);
        v("disableColor", disableColor);
        v("effectDelay", effectDelay);
        v("sfxStar", sfxStar);
    }

    void SetUp(int rate, float delay);

private:
    platform::Co CoShowUp(int rate, float delay);
};

}  // namespace game
