/*
 * Sends game events to the analytics client and the event log, and carries fetched remote values
 * into the game. Start's dependency check leads on a worker thread to FetchDataAsync and
 * FetchComplete, which raises fetchDone; Update sees the flag on the main thread and runs GetData,
 * the step that writes to the other controllers. The public logging methods build names and
 * parameters and pass them to the two Log overloads. The worker callbacks hold a plain pointer to
 * this object, so OnDestruction has to wait for them.
 */
#include "game/services/firebase_analytics_controller.h"

#include <algorithm>
#include <cstdio>

#include "game/flow/global_controller.h"
#include "game/input/touch_controller.h"
#include "game/services/ads_controller.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"
#include "platform/services/services.h"
#include "platform/services/worker_threads.h"

namespace game {

using platform::Debug;
using platform::Services;

// The sign is put on apart from the padding, so the three places count digits only: -7 gives
// "-007", not "-07".
std::string LevelDigits(int level) {
    char digits[16];
    // Widened before it is negated, because the lowest int has no positive counterpart in int. Ten
    // digits and the terminator fit the buffer.
    std::snprintf(digits, sizeof digits, "%03u",
                  static_cast<unsigned>(level < 0 ? -static_cast<long long>(level) : level));
    return (level < 0 ? "-" : "") + std::string(digits);
}

void FirebaseAnalyticsController::Start() {
    if (Instance() != this) return;  // a duplicate on its way out
    Services::remoteConfig();        // made here, so the worker never makes a client
    Services::analytics().CheckAndFixDependenciesAsync([this](platform::DependencyStatus status) {
        // On a worker thread: only logs, further client calls and the flag.
        dependencyStatus_ = status;
        // Without the dependencies no fetch starts, so fetchDone stays false and Update never
        // applies remote values.
        if (status != platform::DependencyStatus::Available) {
            Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                            platform::DependencyStatusName(status));
            return;
        }
        // Goes to the client alone; Log would add an event-log line as well.
        Services::analytics().LogEvent(platform::Analytics::kEventAppOpen);
        FetchDataAsync();
    });
}

void FirebaseAnalyticsController::OnDestruction() {
    // The worker tasks point at this controller.
    platform::WorkerThreads::JoinAll();
    // Comes after the join, so no callback can run on a controller that is already being torn
    // down.
    Singleton::OnDestruction();
}

void FirebaseAnalyticsController::FetchDataAsync() {
    Debug::Log("Fetching data...");
    Services::remoteConfig().FetchAsync(
        0, [this](platform::TaskOutcome outcome) { FetchComplete(outcome); });
}

// The task's outcome is only logged. What happens next hangs on the client's own lastFetchStatus,
// so a Faulted outcome with a Success status would still raise the flag.
void FirebaseAnalyticsController::FetchComplete(platform::TaskOutcome outcome) {
    switch (outcome) {
        case platform::TaskOutcome::Canceled:
            Debug::Log("Fetch canceled.");
            break;
        case platform::TaskOutcome::Faulted:
            Debug::Log("Fetch encountered an error.");
            break;
        case platform::TaskOutcome::Completed:
            Debug::Log("Fetch completed successfully!");
            break;
    }
    platform::RemoteConfig& config = Services::remoteConfig();
    platform::ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
        case platform::FetchStatus::Pending:
            Debug::Log("Latest Fetch call still pending.");
            return;
        case platform::FetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                Debug::Log("Fetch throttled until " + std::to_string(info.throttledEndTimeMs));
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                Debug::Log("Fetch failed for unknown reason");
            return;
        case platform::FetchStatus::Success:
            config.FetchAndActivateAsync({});
            // The release store pairs with the acquire exchange in Update: what this thread wrote
            // before it is visible to the main thread once the flag is seen.
            fetchDone.store(true, std::memory_order_release);
            Debug::Log("Call fetch done");
            return;
    }
}

// The exchange reads and clears the flag in one step, so one raised flag gives one GetData, and a
// flag raised just afterwards waits for the next frame.
void FirebaseAnalyticsController::Update() {
    // Headless, the flag can only have been set in this frame's services step (WorkerThreads).
    if (fetchDone.exchange(false, std::memory_order_acquire)) GetData();
}

void FirebaseAnalyticsController::GetData() {
    platform::RemoteConfig& config = Services::remoteConfig();
    config.SetDefaults({{kTimeShowAdKey, kDefaultTimeShowAd}, {kPlayControlKey, 0}});
    platform::ConfigValue value = config.GetValue(kTimeShowAdKey);
    std::optional<int64_t> seconds = value.LongValue();
    // The empty case is tested first, since an empty optional must not be dereferenced. Both
    // bounds are allowed: 0 and 86400 pass, while -1 and 86401 fall back to 30.
    if (!seconds || *seconds < 0 || *seconds > kMaxTimeShowAd) {
        Debug::LogError(std::string("Remote value ") + kTimeShowAdKey + " = " + value.value.dump() +
                        " is not a whole number of seconds from 0 to " +
                        std::to_string(kMaxTimeShowAd) + "; using the default " +
                        std::to_string(kDefaultTimeShowAd));
        seconds = kDefaultTimeShowAd;
    }
    if (AdsController* ads = AdsController::Instance())
        ads->TimeShowAds = static_cast<float>(*seconds);
    // Only the first call sets the control mode. Later calls refresh the interval and leave the
    // mode as it then stands.
    if (!isControlSet) {
        // Joystick mode whatever the remote value says.
        if (GlobalController* global = GlobalController::Instance()) global->IsUsingJoystick = true;
        if (TouchController* touch = TouchController::Instance()) touch->SetJoystickActive(true);
    }
    isControlSet = true;
}

void FirebaseAnalyticsController::Log(const std::string& name) {
    Services::analytics().LogEvent(name);
    platform::EventLog::Emit("analytics", {{"name", name}});
}

void FirebaseAnalyticsController::Log(const std::string& name, const std::string& parameter,
                                      int value) {
    Services::analytics().LogEvent(name, parameter, value);
    platform::EventLog::Emit("analytics", {{"name", name}, {"param", parameter}, {"value", value}});
}

// Matches the listed levels exactly: with the default list 15 is logged and 16 is not.
void FirebaseAnalyticsController::LogLevel(int level) {
    if (std::find(levelToLog.begin(), levelToLog.end(), level) == levelToLog.end()) return;
    Log("player_data", "level_reach", level);
}

// Level 7 failed 3 times is sent as event "level_fail_count" with parameter "level_007" and value
// 3.
void FirebaseAnalyticsController::LogLevelFail(int level, int failTimes) {
    Log("level_fail_count", "level_" + LevelDigits(level), failTimes);
}

// Here the level is part of the event name, with no parameter: level 12 gives "level_skip_012".
void FirebaseAnalyticsController::LogLevelSkip(int level) {
    Log("level_skip_" + LevelDigits(level));
}

void FirebaseAnalyticsController::LogLevelComplete(int level) {
    Log("level_complete_" + LevelDigits(level));
}

void FirebaseAnalyticsController::LogPlayTime(int level, int playTimeInSeconds) {
    Log("playtime", "level_" + LevelDigits(level), playTimeInSeconds);
}

void FirebaseAnalyticsController::LogClickShopCoin() {
    Log("player_click_shop_coin");
}

// Shares the event name "player_data" with LogLevel; the parameter tells the two apart.
void FirebaseAnalyticsController::LogKillPerGame(int num) {
    Log("player_data", "enemies_killed", num);
}

void FirebaseAnalyticsController::LogClickCrossPromotion() {
    Log("player_click_crosspromotion");
}

void FirebaseAnalyticsController::LogShareGame() {
    Log("player_share_game");
}

void FirebaseAnalyticsController::LogTutorialCompleted() {
    Log(platform::Analytics::kEventTutorialComplete);
}

}  // namespace game
