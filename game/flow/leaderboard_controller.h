#pragma once
#include <functional>

#include "platform/core/component.h"

namespace game {

class GameData;

// Sign-in to the platform's leaderboard service (the social service; the desktop has none, so
// its answer is always a silent failure).
class LeaderboardController : public platform::Behaviour {
public:
    static LeaderboardController* Instance() { return instance.get(); }

    void Awake() override { instance = this; }
    // On success: calls back and stores 1 under "Logged".
    void SignIn(std::function<void()> callback);
    // The saved progress, when the data store exists.
    GameData* globalData() const;

private:
    static inline platform::Ref<LeaderboardController> instance;
};

}  // namespace game
