#pragma once
#include <deque>
#include <mutex>

#include "platform/services/remote_config.h"

namespace platform {

// Remote configuration from a JSON file standing in for the server. Its settings file holds
// {"values": FILE, "fetchDelaySeconds": S, "throttle": {"fetches": N, "windowSeconds": W}}:
// FILE (relative to the asset folders, or a full path) is an object of key → value; asking the
// server takes S seconds (of game time in a headless run: see WorkerThreads); more than N
// fetches within W seconds of the clock are throttled, as
// a server refuses a client that asks too often. A missing or damaged values file fails the
// fetch with one log line, and the values already active stay.
class LocalRemoteConfig : public RemoteConfig {
public:
    // Milliseconds; the wall clock by default, the game's unscaled time in a headless run.
    using Clock = std::function<int64_t()>;
    explicit LocalRemoteConfig(const std::string& settingsFile, Clock clock = {});

    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults) override;
    void FetchAsync(double cacheExpirationSeconds, Continuation then) override;
    void FetchAndActivateAsync(Continuation then) override;
    ConfigInfo Info() const override;
    ConfigValue GetValue(const std::string& key) const override;

private:
    // Serves the values fetched when they are younger than the expiration, else asks the
    // server, which answers after the fetch delay; `done` hears the outcome on the worker.
    void StartFetch(double cacheExpirationSeconds, Continuation done);
    // On the worker thread: status and values under the lock.
    TaskOutcome ServeFetched();
    TaskOutcome AskServer();

    std::string valuesFile_;
    double fetchDelay_ = 0;
    int throttleFetches_ = 5;
    double throttleWindow_ = 3600;
    Clock clock_;

    mutable std::mutex mutex_;
    ConfigInfo info_;
    std::deque<int64_t> fetchTimes_;  // within the throttle window
    std::optional<int64_t> lastFetchMs_;
    std::map<std::string, nlohmann::json> defaults_, fetched_, active_;
};

}  // namespace platform
