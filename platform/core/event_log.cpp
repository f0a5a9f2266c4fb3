/*
 * Keeps one output file and one listener for the whole process; an event emitted while no file is
 * open reaches neither.
 */
#include "platform/core/event_log.h"

#include <fstream>

#include "platform/core/debug.h"
#include "platform/core/time.h"

namespace platform {

namespace {
std::ofstream& File() {
    static std::ofstream file;
    return file;
}
EventLog::Listener& Heard() {
    static EventLog::Listener listener;
    return listener;
}
}  // namespace

bool EventLog::Open(const std::string& path) {
    // An ofstream that is still open fails a second open, so the earlier file goes first.
    Close();
    File().open(path, std::ios::trunc);
    if (!File()) {
        Debug::LogError("Cannot write the event file " + path);
        return false;
    }
    return true;
}

void EventLog::Close() {
    if (File().is_open()) File().close();
}

bool EventLog::isOpen() {
    return File().is_open();
}

void EventLog::Emit(const std::string& name, const nlohmann::ordered_json& fields) {
    if (!File().is_open()) return;
    nlohmann::ordered_json line;
    line["event"] = name;
    // The default argument is JSON null, which has no keys to copy.
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    // Set after the copy, so a field named "time" is overwritten.
    line["time"] = Time::time();
    File() << line.dump() << '\n' << std::flush;
    if (Heard()) Heard()(line);
}

void EventLog::SetListener(Listener listener) {
    Heard() = std::move(listener);
}

}  // namespace platform
