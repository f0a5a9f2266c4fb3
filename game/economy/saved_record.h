#pragma once
#include <string>

#include "platform/prefs/json_record.h"
#include "platform/prefs/prefs.h"

namespace game {

// A plain record kept whole as JSON text under one preference key.
class SavedRecord {
public:
    // Writes the record and flushes the store; a `saved` event naming eventRecord tells that it
    // reached the file (a store that holds changes in memory for a full disk says nothing).
    template <class R>
    static void Save(const std::string& key, const R& record, const char* eventRecord) {
        Write(key, platform::ToJson(record), eventRecord);
    }

    // Absent or empty text gives a fresh record. Text that is no JSON object gives a fresh
    // record too, and text with a field of the wrong type gives what could be read; either way
    // the text is first kept under a backup key (see PrefKeys::UnreadableSuffix; once for one
    // text, however many starts read it), so the next save cannot destroy the player's progress.
    template <class R>
    static void Load(const std::string& key, R& record) {
        record = R{};
        std::string text = platform::Prefs::GetString(key);
        if (text.empty()) return;
        R read;
        bool parsed = platform::FromJson(text, read, key);
        if (parsed) record = std::move(read);
        if (!parsed || !ReadsWhole(text, platform::ToJson(record))) KeepUnreadable(key);
    }

private:
    static void Write(const std::string& key, const std::string& json, const char* eventRecord);
    // Whether every field the text holds came back as it stands.
    static bool ReadsWhole(const std::string& text, const std::string& reread);
    static void KeepUnreadable(const std::string& key);
};

}  // namespace game
