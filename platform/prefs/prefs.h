#pragma once
#include <string>

namespace platform {

// The persistent key-value store of the player's settings and progress, kept in the SQLite
// database prefs.sqlite of a folder. Every set is on disk when it returns.
//
// Only a file that is no store of ours (damaged, not a database, another layout, objects we do
// not use) is moved aside (prefs.sqlite.corrupt-<time>), and whatever rows of it can still be
// read are carried into the fresh store. A healthy file that cannot take writes (a full disk, a
// read-only file or folder, a lock, an I/O error) is left as it is: the values are read into
// memory, changes are held there, and every later set or Save tries the file again and writes
// them all once it can. Either way the game runs on, and the log says why.
//
// A row is read by its value whatever type it is tagged with: a number held as text is that
// number, and any value reads as text. A value that cannot be read as asked gives the default,
// with a log line, and the row is first kept under KEY + UnreadableSuffix.
class Prefs {
public:
    // The file in the folder; its side files and copies begin with the same name.
    static inline const std::string FileName = "prefs.sqlite";
    // Where an unreadable value is copied: KEY + this, then + ".2", ".3", ... for other values.
    static inline const std::string UnreadableSuffix = ".unreadable";
    // Where the file's value goes when a held change is written over one this run never read.
    static inline const std::string ReplacedSuffix = ".replaced";

    // Opens (or creates) folder/prefs.sqlite, closing any store already open. Returns false
    // when the values are held in memory for now.
    static bool Open(const std::string& folder);
    // Tries once more to write the changes held in memory, then closes.
    static void Close();
    // True while values reach the file; false while changes are held in memory, or before Open.
    static bool isPersistent();
    // True while changes wait in memory for a file that cannot take them yet.
    static bool hasUnsavedChanges();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Copies the key's value under key + suffix (then + ".2", ".3", ... when that holds another
    // value) unless one of them holds it already; returns the key that holds the copy, or ""
    // when the key is absent.
    static std::string KeepCopy(const std::string& key, const std::string& suffix);
    // Folds the write-ahead log into the database file (every set is already durable), or tries
    // again to write the changes held in memory.
    static void Save();
};

}  // namespace platform
