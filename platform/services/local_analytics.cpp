/*
 * Appends analytics events as JSON lines to one file and moves that file aside when the next line
 * would overfill it. Both LogEvent forms build a line and pass it to Append, which under mutex_
 * opens the file on demand, rotates if needed, then writes and flushes. OpenLocked and
 * RotateLocked change out_ and size_ without locking, so their caller must already hold mutex_.
 */
#include "platform/services/local_analytics.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/services/worker_threads.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

LocalAnalytics::LocalAnalytics(std::string folder, size_t maxBytes)
    : folder_(std::move(folder)),
      file_(folder_.empty() ? "" : folder_ + "/analytics.jsonl"),
      maxBytes_(maxBytes) {}

LocalAnalytics::~LocalAnalytics() {
    if (out_) std::fclose(out_);
}

// The client can run when its file can be written.
void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    WorkerThreads::Run([this, then = std::move(then)] {
        bool ok;
        {
            std::lock_guard lock(mutex_);
            ok = OpenLocked();
        }
        // Runs after the lock is released, so the callback may itself log events without
        // deadlocking on mutex_.
        then(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void LocalAnalytics::LogEvent(const std::string& name) {
    Append(nlohmann::ordered_json{{"event", name}}.dump());
}

void LocalAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                              int32_t value) {
    Append(nlohmann::ordered_json{{"event", name}, {"params", {{parameter, value}}}}.dump());
}

void LocalAnalytics::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (!OpenLocked()) return;
    // The 1 is the newline. With maxBytes_ 100 and size_ 80, a 19-byte line just fits and a
    // 20-byte one rotates first. An empty file takes a line of any length, since rotating would
    // gain nothing.
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
        RotateLocked();
        if (!OpenLocked()) return;
    }
    if (std::fputs((line + "\n").c_str(), out_) < 0 || std::fflush(out_) != 0) {
        if (!failed_) Debug::LogError("Analytics: cannot write " + file_ + "; events are lost");
        failed_ = true;
        return;
    }
    size_ += line.size() + 1;
}

bool LocalAnalytics::OpenLocked() {
    if (out_) return true;
    if (file_.empty()) return false;
    out_ = std::fopen(file_.c_str(), "ab");
    if (!out_) {
        if (!failed_) Debug::LogError("Analytics: cannot open " + file_ + "; events are lost");
        failed_ = true;
        return false;
    }
    // Append mode continues a file left by an earlier run, so its existing bytes must count
    // towards the limit.
    std::error_code ec;
    size_ = static_cast<size_t>(std::filesystem::file_size(file_, ec));
    if (ec) size_ = 0;
    return true;
}

void LocalAnalytics::RotateLocked() {
    std::fclose(out_);
    // A null handle is what makes the next OpenLocked start a new file.
    out_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(file_, folder_ + "/analytics.1.jsonl", ec);
    if (ec) std::filesystem::remove(file_, ec);  // keep the bound even if the move fails
    size_ = 0;
}

}  // namespace platform
