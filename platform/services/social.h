#pragma once
#include <functional>

namespace platform {

// The platform's game account: sign-in and its leaderboard screen.
class Social {
public:
    virtual ~Social() = default;
    // The answer comes on the main thread.
    virtual void Authenticate(std::function<void(bool signedIn)> then) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace platform
