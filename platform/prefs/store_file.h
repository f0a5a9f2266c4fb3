#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>

// The preference database file: opening it as a working store, reading what it holds when it
// cannot be one, and setting a damaged one aside.
namespace platform::store_file {

// Why a file could not serve as the store. Only a file that is no store of ours (damaged, not a
// database, another layout) is Damaged; one that is full, read-only, locked or failing to read
// or write is Unwritable, and is never touched.
enum class Outcome { Ok, Damaged, Unwritable };

struct Failure {
    Outcome outcome = Outcome::Ok;
    std::string why;
    bool ok() const { return outcome == Outcome::Ok; }
};

// Opens path as the store: checked, in WAL mode with full syncs, the table created when the
// file is new. busyMs bounds the wait for another connection's lock. On failure db is null.
Failure Open(const std::string& path, int busyMs, sqlite3*& db);

// How long a connection waits for another one's lock before giving up.
constexpr int kBusyTimeoutMs = 500;

// Copies into db every row of the file's prefs table that can be read (rows db has already are
// kept), counting them in copied; empty when the whole table was read, else why not.
std::string CopyRows(sqlite3* db, const std::string& path, int& copied);

// Renames a damaged database and its side files out of the way; returns the new name, or
// nothing with the reason in error.
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

}  // namespace platform::store_file
