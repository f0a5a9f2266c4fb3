/*
 * Turns JSON values into compact text and lets text through to the field readers only once it
 * parses as one object, with failures logged, not thrown.
 */
#include "platform/prefs/json_record.h"

#include "platform/core/debug.h"
#include "platform/core/json_depth.h"

namespace platform::json_record {

std::string Dump(const nlohmann::ordered_json& value) {
    // A string field holding broken UTF-8 is written with replacement characters, not thrown.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Parse(std::string_view text, std::string_view source, nlohmann::json& out) {
    // Runs before the parser, so text it turns down is never parsed and out stays untouched.
    if (std::string deep = JsonDepth::Check(text); !deep.empty()) {
        Debug::LogError(std::string(source) + ": the text " + deep + "; using defaults");
        return false;
    }
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        Debug::LogError(std::string(source) + ": the text is not valid JSON; using defaults");
        return false;
    }
    // Valid JSON such as [1] or 3 stops here, as fields are looked up by name; out still holds it.
    if (!out.is_object()) {
        Debug::LogError(std::string(source) + ": the text is not a JSON object; using defaults");
        return false;
    }
    return true;
}

void LogMistyped(std::string_view source, const std::string& path) {
    Debug::LogError(std::string(source) + ": field " + path +
                    " has the wrong type and reads as 0, false or empty");
}

}  // namespace platform::json_record
