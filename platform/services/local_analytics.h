#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/services/analytics.h"

namespace platform {

// Analytics kept on the device, never sent: each event is one JSON line appended to
// analytics.jsonl in the user data folder ({"event": name} or {"event": name, "params":
// {parameter: value}}), flushed as it is written. Past maxBytes the file becomes
// analytics.1.jsonl (replacing the older one) and a new file starts, so the newest events are
// kept in at most twice that much room.
class LocalAnalytics : public Analytics {
public:
    static constexpr size_t kDefaultMaxBytes = size_t{512} << 10;

    // An empty folder leaves the client unavailable.
    explicit LocalAnalytics(std::string folder, size_t maxBytes = kDefaultMaxBytes);
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, int32_t value) override;

    std::string file() const { return file_; }

private:
    void Append(const std::string& line);
    bool OpenLocked();
    void RotateLocked();

    std::string folder_, file_;
    size_t maxBytes_;
    std::mutex mutex_;
    FILE* out_ = nullptr;
    size_t size_ = 0;
    bool failed_ = false;  // said once, then quiet
};

}  // namespace platform
