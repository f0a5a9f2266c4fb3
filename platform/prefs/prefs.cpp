#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/core/debug.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite";
constexpr int kBusyTimeoutMs = 500;

struct State {
    sqlite3* db = nullptr;
    std::string path;  // empty while the values live in memory
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

State& S() {
    static State state;
    return state;
}

// Why a file could not serve as the store: a damaged one is moved aside, a healthy one that we
// may not write is left where it is.
enum class Outcome { Ok, Damaged, Unwritable };

struct Failure {
    Outcome outcome = Outcome::Ok;
    std::string why;
};

Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
            return Outcome::Unwritable;
        default:
            return Outcome::Damaged;
    }
}

Failure Fail(sqlite3* db, int rc) {
    return {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Resets a prepared statement when a call is done with it, whatever path it leaves by.
struct Use {
    sqlite3_stmt* stmt;
    ~Use() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs one statement and hands each row to onRow; returns the SQLite result code.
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

int Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

bool SameWord(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

// The table must be exactly prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,
// value NOT NULL); anything else is some other file.
std::optional<std::string> SchemaProblem(sqlite3* db, bool& tableMissing, int& rc) {
    struct Column {
        const char* name;
        const char* type;
        bool primaryKey;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", true}, {"type", "TEXT", false}, {"value", "", false}};
    int seen = 0;
    bool matches = true;
    rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        if (seen < 3) {
            const Column& want = kExpected[seen];
            matches = matches && SameWord(ColumnText(s, 1), want.name) &&
                      SameWord(ColumnText(s, 2), want.type) && sqlite3_column_int(s, 3) == 1 &&
                      (sqlite3_column_int(s, 5) != 0) == want.primaryKey;
        }
        ++seen;
    });
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    tableMissing = seen == 0;
    if (tableMissing) {
        int tables = 0;
        rc = Query(db, "SELECT name FROM sqlite_master", [&](sqlite3_stmt*) { ++tables; });
        if (rc != SQLITE_OK) return sqlite3_errmsg(db);
        if (tables > 0) return "it holds other tables and no prefs table";
        return std::nullopt;
    }
    if (!matches || seen != 3) return "the prefs table has another layout";
    return std::nullopt;
}

Failure PrepareStatements(State& s) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&s.select, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&s.upsert,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
    };
    for (const Entry& e : entries) {
        int rc = sqlite3_prepare_v2(s.db, e.sql, -1, e.stmt, nullptr);
        if (rc != SQLITE_OK) return Fail(s.db, rc);
    }
    return {};
}

void CloseStore() {
    State& s = S();
    for (sqlite3_stmt* stmt : {s.select, s.upsert, s.remove, s.removeAll}) sqlite3_finalize(stmt);
    s.select = s.upsert = s.remove = s.removeAll = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.path.clear();
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
    "value NOT NULL)";

// Opens path as the store. On failure the store is left closed.
Failure OpenFile(const std::string& path) {
    State& s = S();
    int rc =
        sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Failure f) {
        CloseStore();
        return f;
    };
    if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
    sqlite3_busy_timeout(s.db, kBusyTimeoutMs);

    std::string check;
    rc = Query(s.db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* st) { check = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
    if (check != "ok") return fail({Outcome::Damaged, "integrity check: " + check});

    bool tableMissing = false;
    if (auto problem = SchemaProblem(s.db, tableMissing, rc))
        return fail({rc == SQLITE_OK ? Outcome::Damaged : Classify(rc), *problem});
    // SQLite opens a write-protected file read-only without a word; every set would fail.
    if (sqlite3_db_readonly(s.db, "main") == 1)
        return fail({Outcome::Unwritable, "the file is read-only"});

    // WAL with full syncs: a commit is on disk when it returns, without rewriting the file.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                            "BEGIN IMMEDIATE", "ROLLBACK"}) {
        rc = Exec(s.db, sql);
        if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
    }
    if (tableMissing && (rc = Exec(s.db, kCreateTable)) != SQLITE_OK) return fail(Fail(s.db, rc));
    if (Failure f = PrepareStatements(s); f.outcome != Outcome::Ok) return fail(f);
    s.path = path;
    return {};
}

// Copies the file's tables into db; false with the reason when nothing could be read.
bool CopyInto(sqlite3* db, const std::string& uri, std::string& why) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source, kBusyTimeoutMs);
        sqlite3_backup* b = sqlite3_backup_init(db, "main", source, "main");
        rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(db);
        if (b) sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) why = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
    sqlite3_close(source);
    return rc == SQLITE_OK;
}

// The file as a URI: "file:" and the path with the characters URIs reserve escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            const char* hex = "0123456789ABCDEF";
            auto u = static_cast<unsigned char>(c);
            uri += {'%', hex[u >> 4], hex[u & 15]};
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Reads a store we may not write. A WAL file needs its shared-memory file, which a folder we
// may not write cannot hold; then it is read as immutable, without the log's latest commits.
// Empty when the values were read; else why not.
std::string SeedFrom(sqlite3* db, const std::string& path) {
    std::string why, immutableWhy;
    if (CopyInto(db, FileUri(path, ""), why)) return {};
    if (CopyInto(db, FileUri(path, "?immutable=1"), immutableWhy)) {
        std::error_code ec;
        if (fs::file_size(path + "-wal", ec) > 0 && !ec)
            return "the changes still in " + path + "-wal cannot be read without writing";
        return {};
    }
    return why;
}

// The last resort: a store that lasts for this run, seeded from a readable file if given.
// Empty when the seed was read (or none given); else why it was not.
std::string OpenMemory(const std::string& seedPath) {
    State& s = S();
    CloseStore();
    sqlite3_open(":memory:", &s.db);
    std::string unread = seedPath.empty() ? std::string() : SeedFrom(s.db, seedPath);
    Exec(s.db, kCreateTable);
    PrepareStatements(s);
    return unread;
}

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the damaged database and its side files out of the way; returns the new name.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::string aside = path + ".corrupt-" + TimeStamp();
    for (int n = 2; fs::exists(aside); ++n)
        aside = path + ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A stale log left next to a fresh database would be replayed into it.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + side, ec)) fs::rename(path + side, aside + side, ec);
    }
    return aside;
}

bool EnsureOpen() {
    if (S().db) return true;
    Debug::LogError("Prefs: used before Open; settings stay in memory for this run");
    OpenMemory({});
    return S().db != nullptr;
}

std::string Where(const std::string& key) {
    return (S().path.empty() ? std::string("the in-memory store") : S().path) + ", key \"" + key +
           "\"";
}

// Hands the stored value to read when the key holds a value of that type; a missing key, one
// of another type or a malformed value gives nothing.
template <class T, class Read>
std::optional<T> Lookup(const std::string& key, const char* type, Read read) {
    if (!EnsureOpen()) return std::nullopt;
    sqlite3_stmt* stmt = S().select;
    Use use{stmt};
    Bind(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            Debug::LogError("Prefs: cannot read " + Where(key) + ": " + sqlite3_errmsg(S().db));
        return std::nullopt;
    }
    std::string storedType = ColumnText(stmt, 0);
    if (storedType != type) {
        if (storedType != "int" && storedType != "float" && storedType != "string")
            Debug::LogError("Prefs: " + Where(key) + " has the unknown type \"" + storedType +
                            "\"; using the default");
        return std::nullopt;
    }
    std::optional<T> value = read(stmt);
    if (!value)
        Debug::LogError("Prefs: " + Where(key) + " holds a malformed " + type +
                        " value; using the default");
    return value;
}

void SwitchToMemory(const std::string& reason);

template <class BindValue>
void Store(const std::string& key, const char* type, BindValue bindValue) {
    if (!EnsureOpen()) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3_stmt* stmt = S().upsert;
        int rc;
        {
            Use use{stmt};
            Bind(stmt, 1, key);
            sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
            bindValue(stmt, 3);
            rc = sqlite3_step(stmt);
        }
        if (rc == SQLITE_DONE) return;
        if (S().path.empty()) {
            Debug::LogError("Prefs: cannot store " + Where(key) + ": " + sqlite3_errmsg(S().db));
            return;
        }
        SwitchToMemory("cannot store " + Where(key) + ": " + sqlite3_errmsg(S().db));
    }
}

// A store that stops taking writes mid-run keeps what it has in memory, so nothing set from
// now on is lost before the run ends.
void SwitchToMemory(const std::string& reason) {
    std::string path = S().path;
    std::string unread = OpenMemory(path);
    Debug::LogError("Prefs: " + reason + "; settings stay in memory for this run" +
                    (unread.empty() ? "" : " (the saved ones could not be read: " + unread + ")"));
}

// Deletes one key, or every key when none is given.
void Remove(const std::string* key) {
    if (!EnsureOpen()) return;
    sqlite3_stmt* stmt = key ? S().remove : S().removeAll;
    Use use{stmt};
    if (key) Bind(stmt, 1, *key);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Debug::LogError("Prefs: cannot delete " + (key ? Where(*key) : std::string("all keys")) +
                        ": " + sqlite3_errmsg(S().db));
}

}  // namespace

bool Prefs::Open(const std::string& folder) {
    CloseStore();
    std::string path = (fs::path(folder) / kFileName).string();
    Failure f = OpenFile(path);
    if (f.outcome == Outcome::Damaged) {
        std::string error;
        if (auto aside = MoveAside(path, error)) {
            Debug::LogError("Prefs: " + path + " cannot be read (" + f.why + "); moved it to " +
                            *aside + " and started with defaults");
            f = OpenFile(path);
        } else {
            f.why += "; moving it aside failed: " + error;
        }
    }
    if (f.outcome == Outcome::Ok) return true;
    if (f.outcome != Outcome::Unwritable) {
        Debug::LogError("Prefs: cannot use " + path + " (" + f.why +
                        "); settings stay in memory for this run");
        OpenMemory({});
        return false;
    }
    // One line, whatever else follows: what was read, and that changes are not kept.
    std::error_code ec;
    bool saved = fs::exists(path, ec);
    std::string unread = OpenMemory(saved ? path : std::string());
    std::string read = !saved ? "there are no saved settings"
                       : unread.empty()
                           ? "its saved settings are read"
                           : "its saved settings could not all be read (" + unread + ")";
    Debug::LogError("Prefs: cannot write " + path + " (" + f.why + "); " + read +
                    ", but changes will not be kept: settings stay in memory for this run");
    return false;
}

void Prefs::Close() {
    CloseStore();
}

bool Prefs::isPersistent() {
    return S().db && !S().path.empty();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto value = Lookup<int>(key, "int", [](sqlite3_stmt* stmt) -> std::optional<int> {
        if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return static_cast<int>(v);
    });
    return value.value_or(defaultValue);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto value = Lookup<float>(key, "float", [](sqlite3_stmt* stmt) -> std::optional<float> {
        int kind = sqlite3_column_type(stmt, 1);
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
        double v = sqlite3_column_double(stmt, 1);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;
        return static_cast<float>(v);
    });
    return value.value_or(defaultValue);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto value =
        Lookup<std::string>(key, "string", [](sqlite3_stmt* stmt) -> std::optional<std::string> {
            int kind = sqlite3_column_type(stmt, 1);
            if (kind != SQLITE_TEXT && kind != SQLITE_BLOB) return std::nullopt;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            return std::string(bytes ? bytes : "",
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        });
    return value.value_or(defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) {
    Store(key, "int", [&](sqlite3_stmt* stmt, int i) { sqlite3_bind_int(stmt, i, value); });
}

void Prefs::SetFloat(const std::string& key, float value) {
    // SQLite turns NaN into NULL, which the table refuses; the old value stays.
    if (std::isnan(value)) {
        Debug::LogError("Prefs: not a number given for key \"" + key + "\"; kept the old value");
        return;
    }
    Store(key, "float", [&](sqlite3_stmt* stmt, int i) { sqlite3_bind_double(stmt, i, value); });
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, "string", [&](sqlite3_stmt* stmt, int i) { Bind(stmt, i, value); });
}

bool Prefs::HasKey(const std::string& key) {
    if (!EnsureOpen()) return false;
    sqlite3_stmt* stmt = S().select;
    Use use{stmt};
    Bind(stmt, 1, key);
    return sqlite3_step(stmt) == SQLITE_ROW;
}

void Prefs::DeleteKey(const std::string& key) {
    Remove(&key);
}

void Prefs::DeleteAll() {
    Remove(nullptr);
}

void Prefs::Save() {
    if (!isPersistent()) return;
    int rc =
        sqlite3_wal_checkpoint_v2(S().db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Debug::LogError("Prefs: cannot flush " + S().path + ": " + sqlite3_errmsg(S().db));
}

}  // namespace platform
