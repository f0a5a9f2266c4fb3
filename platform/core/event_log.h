#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The run's event stream: one JSON object per line, for tests, tools and the bot to read.
class EventLog {
public:
    static bool Open(const std::string& path);
    static void Close();
    static bool isOpen();
    // Writes {"event": name, ...fields} and flushes, so a killed run keeps what it wrote.
    static void Emit(const std::string& name, const nlohmann::ordered_json& fields = {});
    // Hears each event just after its line is written (null: nobody).
    using Listener = std::function<void(const nlohmann::ordered_json& line)>;
    static void SetListener(Listener listener);
};

}  // namespace platform
