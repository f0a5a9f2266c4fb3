#pragma once
#include "platform/services/social.h"

namespace platform {

// The desktop has no platform game account: sign-in is answered, on the next frame, with a
// refusal, and there is no leaderboard screen to open.
class LocalSocial : public Social {
public:
    void Authenticate(std::function<void(bool signedIn)> then) override;
    bool IsSignedIn() const override { return false; }
    void ShowLeaderboardUI() override {}
};

}  // namespace platform
