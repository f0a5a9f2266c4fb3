#pragma once
#include <string>

#include "game/ui/pop_up.h"

namespace game {

// The pop-up that tells the player, once a run, that progress waits in memory because the
// phone's storage cannot take it (full, or not writable): it is saved when there is space.
class StorageNotice : public PopUp {
public:
    static inline const std::string Message =
        "Storage is full: progress will be saved when there is space";

    template <class V>
    void Fields(V& v) {
        PopUp::Fields(v);
    }
    void Update() override;
};

}  // namespace game
