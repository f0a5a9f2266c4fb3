#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

enum class TaskOutcome { Completed, Faulted, Canceled };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { Static, Default, Remote };

struct ConfigInfo {
    FetchStatus lastFetchStatus = FetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMs = 0;  // on the client's clock, milliseconds
};

// One configuration value, where it came from: the fetched and activated values, the in-app
// defaults, or neither (Static, an empty value).
struct ConfigValue {
    nlohmann::json value;
    ValueSource source = ValueSource::Static;
    // The value as a whole number; none for any other kind of value.
    std::optional<int64_t> LongValue() const;
};

// A remote-configuration client. Fetches run on worker threads and their continuations run
// there too; every other call may come from any thread.
class RemoteConfig {
public:
    using Continuation = std::function<void(TaskOutcome)>;
    virtual ~RemoteConfig() = default;
    virtual void SetDefaults(const std::map<std::string, nlohmann::json>& defaults) = 0;
    // Asks for fresh values unless those fetched are younger than the expiration.
    virtual void FetchAsync(double cacheExpirationSeconds, Continuation then) = 0;
    // Fetches, then makes the fetched values the active ones.
    virtual void FetchAndActivateAsync(Continuation then) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace platform
