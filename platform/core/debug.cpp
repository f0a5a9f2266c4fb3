/*
 * Sends each log line to stderr, the log file and a listener, in that order, under one lock shared
 * with the setters. Lines from different threads therefore don't mix.
 */
#include "platform/core/debug.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace platform {

namespace {
struct LogState {
    std::ofstream file;
    Debug::Listener listener;
    bool quiet = false;
    // Service clients log from their worker threads; a listener may log in turn.
    std::recursive_mutex mutex;
};
// Built on first use, so logging works even during the initialisation of other statics.
LogState& State() {
    static LogState state;
    return state;
}
void Write(bool isError, const std::string& message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const char* prefix = isError ? "[error] " : "";
    if (!s.quiet) std::cerr << prefix << message << '\n';
    // Flushed line by line, so that the last lines before a crash reach the file.
    if (s.file.is_open()) s.file << prefix << message << '\n' << std::flush;
    if (s.listener) s.listener(isError, message);
}
}  // namespace

void Debug::Log(const std::string& message) {
    Write(false, message);
}
void Debug::LogError(const std::string& message) {
    Write(true, message);
}

void Debug::SetLogFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& f = State().file;
    if (f.is_open()) f.close();
    // Appends, so earlier contents are kept. A failed open leaves the file closed, and Write then
    // skips it.
    f.open(path, std::ios::app);
    if (!f) std::cerr << "[error] Cannot open the log file " << path << '\n';
}

void Debug::SetListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    State().listener = std::move(listener);
}
void Debug::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

}  // namespace platform
