#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// The debug log: every line goes to stderr and, once a data folder is known, to its log file.
// A line that comes again and again (a fault met every frame) is written once, followed by
// "(the line above came N more times)" when another line comes. Past kMaxLogFileBytes the
// file becomes NAME.1.txt (replacing the one before) and a fresh one starts, as analytics does.
class Debug {
public:
    static constexpr size_t kMaxLogFileBytes = size_t{512} << 10;

    static void Log(const std::string& message);
    static void LogError(const std::string& message);
    static void SetLogFile(const std::string& path);
    // Lines also go to this listener (tests read the log through it).
    using Listener = std::function<void(bool isError, const std::string& line)>;
    static void SetListener(Listener listener);
    static void SetQuiet(bool quiet);  // keeps stderr clean in benchmarks
};

}  // namespace platform
