#pragma once
#include <functional>
#include <string>

namespace platform {

// The debug log: every line goes to stderr and, once a data folder is known, to its log file.
class Debug {
public:
    static void Log(const std::string& message);
    static void LogError(const std::string& message);
    static void SetLogFile(const std::string& path);
    // Lines also go to this listener (tests read the log through it).
    using Listener = std::function<void(bool isError, const std::string& line)>;
    static void SetListener(Listener listener);
    static void SetQuiet(bool quiet);  // keeps stderr clean in benchmarks
};

}  // namespace platform
