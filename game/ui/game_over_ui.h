#pragma once
#include "game/ui/pop_up.h"

namespace game {

// The pop-up that counts the score up as it shows.
class GameOverUI : public PopUp {
public:
    platform::Ref<platform::Text> txtScore;

    template <class V>
    void Fields(V& v) {
        PopUp::Fields(v);
        v("txtScore", txtScore);
    }

    void SetUp(int value) { score = value; }
    void OnShown();

private:
    int score = 0;
};

}  // namespace game
