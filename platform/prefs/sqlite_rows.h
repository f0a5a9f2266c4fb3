#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>

// The preference table's rows through any SQLite connection: the store's own, the file's while
// changes made in memory are written back, or a damaged file's being read for what it still holds.
namespace platform::prefs_sql {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
    "value NOT NULL)";

// One row's type tag and value, as SQLite holds them.
struct Row {
    std::string type;
    int kind = SQLITE_NULL;  // the value's storage class
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;  // text or blob

    static Row Int(int value);
    static Row Float(double value);
    static Row Text(const std::string& value);
    // The type at column `at` of the statement, the value at the next one.
    static Row Read(sqlite3_stmt* stmt, int at);
    // Binds the type at parameter `at`, the value at the next one.
    void Bind(sqlite3_stmt* stmt, int at) const;
    bool operator==(const Row&) const = default;
};

// Runs one statement, handing each row to onRow; returns the SQLite result code.
template <class OnRow>
int Query(sqlite3* db, const char* sql, OnRow onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) onRow(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql);
std::string ColumnText(sqlite3_stmt* stmt, int column);

// The key's row; nothing when absent or unreadable (rc tells which).
std::optional<Row> ReadRow(sqlite3* db, const std::string& key, int& rc);
int WriteRow(sqlite3* db, const std::string& key, const Row& row);
// Deletes the key's row, or every row when key is null.
int DeleteRows(sqlite3* db, const std::string* key);

// Where a copy of row goes under key + suffix: that key, else + ".2", ".3", ... when taken by
// another value. `kept` tells that one of them already holds this value.
std::string CopyKey(sqlite3* db, const std::string& key, const std::string& suffix, const Row& row,
                    bool& kept);

}  // namespace platform::prefs_sql
