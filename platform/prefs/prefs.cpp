#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

#include "platform/core/debug.h"
#include "platform/math/decimal_text.h"
#include "platform/prefs/sqlite_rows.h"
#include "platform/prefs/store_file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using prefs_sql::Row;

struct State {
    sqlite3* db = nullptr;  // the file's connection, or the in-memory store while it is not
    bool onFile = false;
    std::string path;  // the file the values belong in; empty for a run without one
    // Changes the file has not taken yet, each key with its row as this run first read it.
    std::map<std::string, std::optional<Row>> held;
    bool heldDeleteAll = false;
    std::set<std::string> toldUnreadable;  // a value read again and again is logged once
};

State& S() {
    static State state;
    return state;
}

void Adopt(sqlite3* db, bool onFile) {
    State& s = S();
    if (s.db) sqlite3_close(s.db);
    s.db = db;
    s.onFile = onFile;
}

void CloseStore() {
    State& s = S();
    Adopt(nullptr, false);
    s.path.clear();
    s.held.clear();
    s.heldDeleteAll = false;
    s.toldUnreadable.clear();
}

// Makes a store in memory the one in use, holding what can be read of the file at seedPath
// (if given); empty when all was read, else why not.
std::string OpenMemory(const std::string& seedPath) {
    sqlite3* memory = nullptr;
    sqlite3_open(":memory:", &memory);
    prefs_sql::Exec(memory, prefs_sql::kCreateTable);
    int copied = 0;
    std::string unread =
        seedPath.empty() ? std::string() : store_file::CopyRows(memory, seedPath, copied);
    Adopt(memory, false);
    return unread;
}

bool EnsureOpen() {
    if (S().db) return true;
    Debug::LogError("Prefs: used before Open; settings stay in memory for this run");
    OpenMemory({});
    return S().db != nullptr;
}

std::string Where(const std::string& key) {
    const State& s = S();
    return (s.onFile ? s.path : std::string("the in-memory store")) + ", key \"" + key + "\"";
}

std::optional<Row> Find(const std::string& key) {
    if (!EnsureOpen()) return std::nullopt;
    int rc = SQLITE_OK;
    std::optional<Row> row = prefs_sql::ReadRow(S().db, key, rc);
    if (rc != SQLITE_OK)
        Debug::LogError("Prefs: cannot read " + Where(key) + ": " + sqlite3_errmsg(S().db));
    return row;
}

// The held changes: the file's value is kept aside where it is not the one this run read, since
// the change was made without knowing it.
bool WriteHeldRows(sqlite3* file) {
    State& s = S();
    for (const auto& [key, seen] : s.held) {
        int rc = SQLITE_OK;
        std::optional<Row> there = prefs_sql::ReadRow(file, key, rc);
        if (rc != SQLITE_OK) return false;
        if (there && there != seen) {
            bool kept = false;
            std::string copy = prefs_sql::CopyKey(file, key, Prefs::ReplacedSuffix, *there, kept);
            if (!kept && prefs_sql::WriteRow(file, copy, *there) != SQLITE_OK) return false;
            Debug::LogError("Prefs: " + s.path + ", key \"" + key +
                            "\" holds a value this run did not read; it is kept under \"" + copy +
                            "\"");
        }
        std::optional<Row> mine = prefs_sql::ReadRow(s.db, key, rc);
        if (rc != SQLITE_OK) return false;
        rc = mine ? prefs_sql::WriteRow(file, key, *mine) : prefs_sql::DeleteRows(file, &key);
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

// After a DeleteAll the file takes what memory holds, whole.
bool WriteAllRows(sqlite3* file) {
    if (prefs_sql::DeleteRows(file, nullptr) != SQLITE_OK) return false;
    int written = SQLITE_OK;
    int rc = prefs_sql::Query(S().db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* st) {
        if (written == SQLITE_OK)
            written = prefs_sql::WriteRow(file, prefs_sql::ColumnText(st, 0), Row::Read(st, 1));
    });
    return rc == SQLITE_OK && written == SQLITE_OK;
}

// Writes the changes held in memory into the file, in one transaction, once it takes writes
// again; the store is then the file's once more.
void TryWriteHeld() {
    State& s = S();
    if (s.onFile || s.path.empty() || (s.held.empty() && !s.heldDeleteAll)) return;
    sqlite3* file = nullptr;
    // No waiting for another connection's lock: the next change tries again.
    if (!store_file::Open(s.path, 0, file).ok()) return;
    bool written = prefs_sql::Exec(file, "BEGIN IMMEDIATE") == SQLITE_OK &&
                   (s.heldDeleteAll ? WriteAllRows(file) : WriteHeldRows(file)) &&
                   prefs_sql::Exec(file, "COMMIT") == SQLITE_OK;
    if (!written) {
        prefs_sql::Exec(file, "ROLLBACK");
        sqlite3_close(file);
        return;
    }
    s.held.clear();
    s.heldDeleteAll = false;
    Adopt(file, true);
    Debug::Log("Prefs: " + s.path + " takes writes again; the changes held in memory are saved");
}

// The file stopped taking writes: what it holds is read into memory, where changes wait for it.
void Hold(const std::string& reason) {
    std::string unread = OpenMemory(S().path);
    Debug::LogError(
        "Prefs: " + reason + "; changes are held in memory and written when " + S().path +
        " takes them" +
        (unread.empty() ? "" : " (the saved settings could not all be read: " + unread + ")"));
}

// Runs a change (a set or a delete of key, or of every key when key is null) on the store in
// use. A file that refuses it hands over to memory, and the change is held there for the file.
template <class Change>
void Apply(const std::string* key, Change change) {
    State& s = S();
    std::string what = key ? Where(*key) : "all keys";
    if (s.onFile) {
        if (change(s.db) == SQLITE_OK) return;
        Hold("cannot change " + what + ": " + sqlite3_errmsg(s.db));
    }
    if (!s.path.empty()) {
        int rc = SQLITE_OK;
        if (!key)
            s.heldDeleteAll = true;
        else if (!s.held.contains(*key))
            s.held[*key] = prefs_sql::ReadRow(s.db, *key, rc);
    }
    if (change(s.db) != SQLITE_OK)
        Debug::LogError("Prefs: cannot change " + what + ": " + sqlite3_errmsg(s.db));
    TryWriteHeld();
}

void SetRow(const std::string& key, const Row& row) {
    if (!EnsureOpen()) return;
    int rc = SQLITE_OK;
    // While changes are held, setting what the store holds already changes nothing.
    if (!S().onFile && prefs_sql::ReadRow(S().db, key, rc) == row) return;
    Apply(&key, [&](sqlite3* db) { return prefs_sql::WriteRow(db, key, row); });
}

// The whole text as a number of type T, if it is one.
template <class T>
std::optional<T> Parse(const std::string& text) {
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        if (!ParseDecimal(text, value)) return std::nullopt;
    } else {
        const char* end = text.data() + text.size();
        auto [last, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || last != end) return std::nullopt;
    }
    return value;
}

// A number held as text is that number.
std::optional<double> Number(const Row& row) {
    if (row.kind == SQLITE_INTEGER) return static_cast<double>(row.integer);
    if (row.kind == SQLITE_FLOAT) return row.real;
    if (row.kind == SQLITE_TEXT) return Parse<double>(row.bytes);
    return std::nullopt;
}

std::optional<int> ReadInt(const Row& row) {
    std::optional<sqlite3_int64> whole;
    if (row.kind == SQLITE_INTEGER) whole = row.integer;
    if (row.kind == SQLITE_TEXT) whole = Parse<sqlite3_int64>(row.bytes);
    if (!whole) {  // a float, or text such as "3.0"
        std::optional<double> n = Number(row);
        if (!n || *n != std::trunc(*n) || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
        return static_cast<int>(*n);
    }
    if (*whole < INT_MIN || *whole > INT_MAX) return std::nullopt;
    return static_cast<int>(*whole);
}

std::optional<float> ReadFloat(const Row& row) {
    std::optional<double> n = Number(row);
    if (!n || std::isnan(*n) || (std::isfinite(*n) && std::fabs(*n) > FLT_MAX)) return std::nullopt;
    return static_cast<float>(*n);
}

std::optional<std::string> ReadString(const Row& row) {
    if (row.kind == SQLITE_TEXT || row.kind == SQLITE_BLOB) return row.bytes;
    if (row.kind == SQLITE_INTEGER) return std::to_string(row.integer);
    if (row.kind != SQLITE_FLOAT) return std::nullopt;
    char* text = sqlite3_mprintf("%!.15g", row.real);
    std::string out = text ? text : "";
    sqlite3_free(text);
    return out;
}

// The key's value read as asked, else the default; an unreadable value is kept aside first.
template <class T>
T Get(const std::string& key, const char* asked, T defaultValue,
      std::optional<T> (*read)(const Row&)) {
    std::optional<Row> row = Find(key);
    if (!row) return defaultValue;
    if (std::optional<T> value = read(*row)) return *value;
    std::string copy = Prefs::KeepCopy(key, Prefs::UnreadableSuffix);
    if (S().toldUnreadable.insert(key).second)
        Debug::LogError("Prefs: " + Where(key) + " holds no readable " + asked +
                        "; using the default, and the value is kept under \"" + copy + "\"");
    return defaultValue;
}

}  // namespace

bool Prefs::Open(const std::string& folder) {
    CloseStore();
    State& s = S();
    s.path = (fs::path(folder) / FileName).string();
    sqlite3* file = nullptr;
    store_file::Failure f = store_file::Open(s.path, store_file::kBusyTimeoutMs, file);
    std::optional<std::string> aside;
    if (f.outcome == store_file::Outcome::Damaged) {
        std::string error;
        if ((aside = store_file::MoveAside(s.path, error))) {
            std::string why = f.why;
            f = store_file::Open(s.path, store_file::kBusyTimeoutMs, file);
            int copied = 0;
            if (f.ok()) store_file::CopyRows(file, *aside, copied);
            Debug::LogError("Prefs: " + s.path + " cannot be read (" + why + "); moved it to " +
                            *aside +
                            (copied > 0 ? ", recovered " + std::to_string(copied) +
                                              " of its settings and started with defaults for "
                                              "the rest"
                                        : " and started with defaults"));
        } else {
            f.why += "; moving it aside failed: " + error;
        }
    }
    if (f.ok()) {
        Adopt(file, true);
        return true;
    }
    // One line, whatever else follows: what was read, and that changes wait for the file.
    std::string seed = aside.value_or(s.path);
    std::error_code ec;
    bool saved = fs::exists(seed, ec);
    std::string unread = OpenMemory(saved ? seed : std::string());
    std::string read = !saved ? "there are no saved settings"
                       : unread.empty()
                           ? "its saved settings are read"
                           : "its saved settings could not all be read (" + unread + ")";
    Debug::LogError("Prefs: cannot write " + s.path + " (" + f.why + "); " + read +
                    "; changes are held in memory and written when the file takes them");
    return false;
}

void Prefs::Close() {
    TryWriteHeld();
    if (hasUnsavedChanges())
        Debug::LogError("Prefs: " + S().path +
                        " never took the changes held in memory; they are lost with this run");
    CloseStore();
}

bool Prefs::isPersistent() {
    return S().db && S().onFile;
}

bool Prefs::hasUnsavedChanges() {
    return !S().held.empty() || S().heldDeleteAll;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, "int", defaultValue, ReadInt);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, "float", defaultValue, ReadFloat);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, "string", defaultValue, ReadString);
}

void Prefs::SetInt(const std::string& key, int value) {
    SetRow(key, Row::Int(value));
}

void Prefs::SetFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which the table refuses; the old value stays.
    if (std::isnan(value)) {
        Debug::LogError("Prefs: not a number given for key \"" + key + "\"; kept the old value");
        return;
    }
    SetRow(key, Row::Float(value));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    SetRow(key, Row::Text(value));
}

bool Prefs::HasKey(const std::string& key) {
    return Find(key).has_value();
}

void Prefs::DeleteKey(const std::string& key) {
    if (!S().onFile && !HasKey(key)) return;  // nothing to hold
    Apply(&key, [&](sqlite3* db) { return prefs_sql::DeleteRows(db, &key); });
}

void Prefs::DeleteAll() {
    if (!EnsureOpen()) return;
    Apply(nullptr, [](sqlite3* db) { return prefs_sql::DeleteRows(db, nullptr); });
}

std::string Prefs::KeepCopy(const std::string& key, const std::string& suffix) {
    std::optional<Row> row = Find(key);
    if (!row) return {};
    bool kept = false;
    std::string copy = prefs_sql::CopyKey(S().db, key, suffix, *row, kept);
    if (!kept) SetRow(copy, *row);
    return copy;
}

void Prefs::Save() {
    State& s = S();
    if (!s.db) return;
    if (!s.onFile) return TryWriteHeld();
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Debug::LogError("Prefs: cannot flush " + s.path + ": " + sqlite3_errmsg(s.db));
}

}  // namespace platform
