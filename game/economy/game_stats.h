#pragma once

namespace game {

// The small statistics record saved beside the progress; only NoAds is used.
class GameStats {
public:
    bool NoAds = false;  // no interstitials or banners
    int GamePlayCount = 0;
    int TotalScore = 0;

    template <class V>
    void Fields(V& v) {
        v("NoAds", NoAds);
        v("GamePlayCount", GamePlayCount);
        v("TotalScore", TotalScore);
    }
};

}  // namespace game
