/*
 * Imitates a remote configuration service by reading its values from a local file on worker
 * threads. Values pass through separate maps: a fetch fills fetched_, FetchAndActivateAsync copies
 * that to active_, and GetValue looks in active_ before defaults_. StartFetch decides whether the
 * values at hand are fresh enough or AskServer must read the file, which is subject to a throttle.
 * One mutex guards the maps, the fetch times and the status, as workers and callers share them.
 */
#include "platform/services/local_remote_config.h"

#include <cmath>
#include <limits>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/core/time.h"
#include "platform/math/checked_cast.h"
#include "platform/services/settings_file.h"
#include "platform/services/worker_threads.h"

namespace platform {

namespace {

int64_t WallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A headless run's clock: the game's unscaled time, so throttling and the cache answer the same
// in every run. Read on the main thread or by a task the main thread waits for.
int64_t GameClockMs() {
    return static_cast<int64_t>(Time::unscaledTimeAsDouble() * 1000);
}

// A number from the settings, or the fallback with a line naming the key.
double SettingNumber(const nlohmann::json& object, const char* key, double fallback, double low,
                     double high, const std::string& file) {
    // An absent key, or a parent that is not an object, gives the fallback without a log line.
    if (!object.is_object() || !object.contains(key)) return fallback;
    const nlohmann::json& v = object[key];
    if (v.is_number() && v.get<double>() >= low && v.get<double>() <= high) return v.get<double>();
    Debug::LogError(file + ": " + key + " must be a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

// Gives a value only when it is a whole number: 3, 3.0 and "3" give 3, while 3.5, "3x" and true
// give nothing.
std::optional<int64_t> ConfigValue::LongValue() const {
    if (value.is_number_integer()) {
        // The json library counts unsigned numbers as integers too, and one above the int64_t
        // maximum would come out negative from the cast below.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d != std::floor(d)) return std::nullopt;
        return CheckedCast<int64_t>(d);
    }
    if (value.is_string()) {  // servers hand every value over as text
        const std::string& s = value.get_ref<const std::string&>();
        size_t used = 0;
        try {
            long long n = std::stoll(s, &used);
            // stoll stops at the first character it cannot use, so "42abc" gives used = 2 against
            // a size of 5 and is refused. Text with no number, or one too large, throws and ends
            // up as no value as well.
            if (used == s.size()) return n;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// A clock passed in wins over both built-in ones, whether or not the run is headless.
LocalRemoteConfig::LocalRemoteConfig(const std::string& settingsFile, Clock clock)
    : clock_(clock                     ? std::move(clock)
             : Application::isHeadless ? Clock(GameClockMs)
                                       : Clock(WallClockMs)) {
    std::string file = ResolveServiceFile(settingsFile);
    nlohmann::json settings;
    if (!ReadServiceSettings(file, settings, "remote configuration keeps its in-app defaults"))
        return;
    if (settings.contains("values") && settings["values"].is_string())
        valuesFile_ = ResolveServiceFile(settings["values"].get<std::string>());
    else
        Debug::LogError(file + ": values must name the file of remote values");
    fetchDelay_ = SettingNumber(settings, "fetchDelaySeconds", 0, 0, 60, file);
    const nlohmann::json throttle = settings.value("throttle", nlohmann::json::object());
    // The lower bound of 1 lets at least one fetch through, and the cast drops a fraction, so 2.7
    // becomes 2.
    throttleFetches_ = static_cast<int>(SettingNumber(throttle, "fetches", 5, 1, 1000, file));
    throttleWindow_ = SettingNumber(throttle, "windowSeconds", 3600, 0, 86400, file);
}

// Merges into the defaults already set: a repeated key takes the new value and the other keys
// stay.
void LocalRemoteConfig::SetDefaults(const std::map<std::string, nlohmann::json>& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

// Leaves the new values in fetched_; GetValue does not see them until they are copied to active_.
void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, Continuation then) {
    StartFetch(cacheExpirationSeconds, [then = std::move(then)](TaskOutcome outcome) {
        if (then) then(outcome);
    });
}

void LocalRemoteConfig::FetchAndActivateAsync(Continuation then) {
    // Values already fetched serve; only a client that has none asks again.
    StartFetch(std::numeric_limits<double>::infinity(),
               [this, then = std::move(then)](TaskOutcome outcome) {
                   // The lock ends with this block, before then is called, so the continuation can
                   // use GetValue or Info, which take the same mutex. After a failed fetch active_
                   // stays as it was.
                   if (outcome == TaskOutcome::Completed) {
                       std::lock_guard lock(mutex_);
                       active_ = fetched_;
                   }
                   if (then) then(outcome);
               });
}

void LocalRemoteConfig::StartFetch(double cacheExpirationSeconds, Continuation done) {
    bool asksServer;
    {
        std::lock_guard lock(mutex_);
        // With an expiration of 60 s, values 59,999 ms old are served again and at 60,000 ms the
        // server is asked. An infinite expiration is never reached, so only a missing earlier
        // fetch leads to asking.
        asksServer = !lastFetchMs_ ||
                     static_cast<double>(clock_() - *lastFetchMs_) >= cacheExpirationSeconds * 1000;
        // Set before the task starts, so Info shows Pending while the answer is on its way.
        if (asksServer) info_.lastFetchStatus = FetchStatus::Pending;
    }
    // Only the server takes its time to answer.
    WorkerThreads::Run(
        [this, asksServer, done = std::move(done)] {
            done(asksServer ? AskServer() : ServeFetched());
        },
        asksServer ? fetchDelay_ : 0);
}

// Reads no file and adds nothing to fetchTimes_, so serving values already at hand does not use up
// the throttle.
TaskOutcome LocalRemoteConfig::ServeFetched() {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = FetchStatus::Success;
    return TaskOutcome::Completed;
}

// Holds the lock through the file read, so GetValue and Info wait until the answer is complete.
TaskOutcome LocalRemoteConfig::AskServer() {
    std::lock_guard lock(mutex_);
    int64_t now = clock_();
    auto window = static_cast<int64_t>(throttleWindow_ * 1000);
    while (!fetchTimes_.empty() && now - fetchTimes_.front() >= window) fetchTimes_.pop_front();
    // With 5 fetches per 3600 s, a sixth one 600 s after the first is refused, and the time
    // reported is the first fetch plus 3600 s, when the oldest entry expires. A refused call is
    // not recorded, so asking again does not prolong the wait.
    if (static_cast<int>(fetchTimes_.size()) >= throttleFetches_) {
        info_ = {FetchStatus::Failure, FetchFailureReason::Throttled, fetchTimes_.front() + window};
        return TaskOutcome::Faulted;
    }
    // Recorded before the read, so a fetch that then fails still counts towards the throttle.
    fetchTimes_.push_back(now);

    nlohmann::json values;
    std::string error;
    if (valuesFile_.empty())
        error = "no file of remote values is set";
    else if (FileReader::ReadJson(valuesFile_, values, error) && !values.is_object())
        error = "is not a JSON object of values";
    // Failure is judged by the error text alone, so a failed read must leave a message there.
    if (!error.empty()) {
        Debug::LogError("Remote values " + valuesFile_ + ": " + error +
                        "; the values in use stay as they were");
        info_ = {FetchStatus::Failure, FetchFailureReason::Error, 0};
        return TaskOutcome::Faulted;
    }
    // Cleared only after a good read, so a fault keeps the earlier values. The new set replaces
    // the old one whole, and a key no longer in the file disappears.
    fetched_.clear();
    for (const auto& [key, value] : values.items()) fetched_[key] = value;
    // Set on success alone, so a failed fetch does not make old values count as fresh.
    lastFetchMs_ = now;
    info_ = {FetchStatus::Success, FetchFailureReason::Invalid, 0};
    return TaskOutcome::Completed;
}

ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// Returns a copy made under the lock, so a later fetch cannot change it in the caller's hands. A
// key found in neither map gives a default-made ConfigValue.
ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

}  // namespace platform
