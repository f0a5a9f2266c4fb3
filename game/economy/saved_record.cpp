/*
 * Does the part of saving and loading records that needs no record type: writing the text out,
 * judging whether a loaded text was fully understood, and setting aside one that was not.
 */
#include "game/economy/saved_record.h"

#include <nlohmann/json.hpp>

#include "game/economy/pref_keys.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"

namespace game {

using platform::Prefs;

void SavedRecord::Write(const std::string& key, const std::string& json, const char* eventRecord) {
    Prefs::SetString(key, json);
    Prefs::Save();
    if (!Prefs::hasUnsavedChanges()) platform::EventLog::Emit("saved", {{"record", eventRecord}});
}

bool SavedRecord::ReadsWhole(const std::string& text, const std::string& reread) {
    auto original = nlohmann::json::parse(text, nullptr, false);
    auto back = nlohmann::json::parse(reread);
    // Only fields of the reread record are compared, and one absent from the stored text passes,
    // so a save older than a field still counts as whole. A stored "Coin": "12" differs from any
    // number and fails.
    for (auto& [name, value] : back.items()) {
        auto it = original.find(name);
        if (it != original.end() && *it != value) return false;
    }
    return true;
}

void SavedRecord::KeepUnreadable(const std::string& key) {
    std::string backup = Prefs::KeepCopy(key, PrefKeys::UnreadableSuffix);
    platform::Debug::LogError("Saved record " + key +
                              " could not be read whole; its text is kept under " + backup +
                              " and what could not be read starts fresh");
}

}  // namespace game
