#pragma once
#include <string>

#include "platform/core/component.h"

namespace game {

// The first scene's one job: note that the run came through the splash scene, then move on.
class SplashController : public platform::Behaviour {
public:
    std::string sceneToLoad = "Game2D";  // the splash scene names the game scene here

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("sceneToLoad", sceneToLoad);
    }
    void Start() override;
};

}  // namespace game
