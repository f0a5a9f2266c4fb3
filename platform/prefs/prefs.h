#pragma once
#include <string>

namespace platform {

// The persistent key-value store of the player's settings and progress, kept in the SQLite
// database prefs.sqlite of a folder. Every set is on disk when it returns.
//
// A store that cannot be read is moved aside (prefs.sqlite.corrupt-<time>) and replaced by a
// fresh one; one that is healthy but locked or read-only is copied into memory and left alone.
// Either way the game runs on, and the log says why.
class Prefs {
public:
    // Opens (or creates) folder/prefs.sqlite, closing any store already open. Returns false
    // when the values live only in memory for this run.
    static bool Open(const std::string& folder);
    static void Close();
    // True while values reach a file; false for the in-memory fallback or before Open.
    static bool isPersistent();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Folds the write-ahead log into the database file; every set is already durable.
    static void Save();
};

}  // namespace platform
