#pragma once
#include <vector>

#include "game/stage_objects/trap.h"
#include "platform/core/game_object.h"

namespace game {

// A security camera: its sight zone is shown while it is on, and the imposter walking into
// its collider calls every crewmate to the spot (the imposter's side decides that).
class WatchCamera : public Trap {
public:
    WatchCamera() { Type = TrapType::Camera; }

    template <class V>
    void Fields(V& v) {
        Trap::Fields(v);
        v("sights", sights);
    }

    void Turn(bool on) override;

private:
    std::vector<platform::Ref<platform::GameObject>> sights;
};

}  // namespace game
