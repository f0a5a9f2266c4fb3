#include "platform/core/debug.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace platform {

namespace {
struct LogState {
    std::string path;
    std::ofstream file;
    size_t fileBytes = 0;
    Debug::Listener listener;
    bool quiet = false;
    // The last line written, and how many times it came again since, unwritten.
    std::string last;
    size_t repeats = 0;
    // Service clients log from their worker threads; a listener may log in turn.
    std::recursive_mutex mutex;

    ~LogState() { WriteRepeats(); }

    void Out(const std::string& line) {
        if (!quiet) std::cerr << line << '\n';
        if (!file.is_open()) return;
        if (fileBytes > 0 && fileBytes + line.size() + 1 > Debug::kMaxLogFileBytes) Rotate();
        file << line << '\n' << std::flush;
        fileBytes += line.size() + 1;
    }
    void WriteRepeats() {
        if (repeats == 0) return;
        const size_t count = repeats;
        repeats = 0;
        Out("(the line above came " + std::to_string(count) + " more time" +
            (count == 1 ? "" : "s") + ")");
    }
    // The full file becomes the one kept before it, as analytics does with its events.
    void Rotate() {
        file.close();
        std::error_code ec;
        std::filesystem::path kept(path);
        kept.replace_extension(".1" + kept.extension().string());
        std::filesystem::rename(path, kept, ec);
        if (ec) std::filesystem::remove(path, ec);  // keep the bound even if the move fails
        file.open(path, std::ios::trunc);
        fileBytes = 0;
    }
};
LogState& State() {
    static LogState state;
    return state;
}
void Write(bool isError, const std::string& message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::string line = (isError ? "[error] " : "") + message;
    if (line == s.last) {
        ++s.repeats;
    } else {
        s.WriteRepeats();
        s.Out(line);
        s.last = line;
    }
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
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.WriteRepeats();
    s.last.clear();
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.file.open(path, std::ios::app);
    if (!s.file) std::cerr << "[error] Cannot open the log file " << path << '\n';
    std::error_code ec;
    s.fileBytes = s.file ? static_cast<size_t>(std::filesystem::file_size(path, ec)) : 0;
    if (ec) s.fileBytes = 0;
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
