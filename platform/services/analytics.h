#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

// An analytics client: named events with at most one integer parameter. It may be called from
// any thread.
class Analytics {
public:
    static constexpr const char* kEventAppOpen = "app_open";
    static constexpr const char* kEventTutorialComplete = "tutorial_complete";

    virtual ~Analytics() = default;
    // Checks that the client can run; the answer comes on a worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, int32_t value) = 0;
};

}  // namespace platform
