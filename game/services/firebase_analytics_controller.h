#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "game/flow/singleton.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"

namespace game {

// The game's one door to the analytics and remote-configuration services. At start it checks
// that the clients can run, logs the app's opening and fetches the remote values on worker
// threads; the fetch hands over to the main thread through one atomic flag, polled every frame,
// and the apply step sets the interstitial interval and the control mode. In a headless run the
// workers' results arrive at fixed frames of the game clock (WorkerThreads), so every run with
// the same seed applies the same values at the same frame.
class FirebaseAnalyticsController : public Singleton<FirebaseAnalyticsController> {
public:
    static constexpr const char* kTimeShowAdKey = "game_time_show_ad";
    static constexpr const char* kPlayControlKey = "game_play_control";
    static constexpr int64_t kDefaultTimeShowAd = 30;
    static constexpr int64_t kMaxTimeShowAd = 86400;  // a day

    // Level counts whose reaching is logged.
    std::vector<int> levelToLog{5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100};

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("levelToLog", levelToLog);
    }

    void Start() override;
    void Update() override;

    void LogLevel(int level);
    void LogLevelFail(int level, int failTimes);
    void LogLevelSkip(int level);
    void LogLevelComplete(int level);
    void LogPlayTime(int level, int playTimeInSeconds);
    void LogClickShopCoin();
    void LogKillPerGame(int num);
    void LogClickCrossPromotion();
    void LogShareGame();
    void LogTutorialCompleted();

    // The apply step: defaults registered, remote values read into the game.
    void GetData();

    platform::DependencyStatus dependencyStatus() const { return dependencyStatus_.load(); }

protected:
    void OnDestruction() override;

private:
    void FetchDataAsync();
    void FetchComplete(platform::TaskOutcome outcome);
    void Log(const std::string& name);
    void Log(const std::string& name, const std::string& parameter, int value);

    std::atomic<platform::DependencyStatus> dependencyStatus_{
        platform::DependencyStatus::UnavailableOther};
    std::atomic<bool> fetchDone{false};
    bool isControlSet = false;
};

// "level_" numbers and names padded with zeros to three digits: 7 → "007", 1234 → "1234".
std::string LevelDigits(int level);

}  // namespace game
