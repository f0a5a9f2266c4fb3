#include "game/flow/leaderboard_controller.h"

#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"

namespace game {

namespace {
// The platform's answer to an authentication request: no social service, so never signed in.
bool AuthenticateLocalUser() {
    return false;
}
}  // namespace

void LeaderboardController::SignIn(std::function<void()> callback) {
    if (!AuthenticateLocalUser()) return;
    if (callback) callback();
    platform::Prefs::SetInt(PrefKeys::Logged, 1);
}

GameData* LeaderboardController::globalData() const {
    DataController* data = DataController::Instance();
    return data ? &data->Data : nullptr;
}

}  // namespace game
