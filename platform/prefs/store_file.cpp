#include "platform/prefs/store_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/prefs/sqlite_rows.h"

namespace platform::store_file {

namespace {

namespace fs = std::filesystem;
using namespace prefs_sql;

Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:  // full, read-only, locked, out of memory, an I/O error: the file may be fine
            return Outcome::Unwritable;
    }
}

Failure Fail(sqlite3* db, int rc) {
    return {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

bool SameWord(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

// The file must hold the table prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,
// value NOT NULL), its key's index and nothing else: a trigger or a view would change what the
// store's reads and writes do.
std::optional<std::string> SchemaProblem(sqlite3* db, bool& tableMissing, int& rc) {
    bool table = false;
    std::string unknown;
    rc = Query(db, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
        std::string type = ColumnText(s, 0), name = ColumnText(s, 1);
        if (type == "table" && SameWord(name, "prefs"))
            table = true;
        else if (type != "index" || !SameWord(name, "sqlite_autoindex_prefs_1"))
            unknown += (unknown.empty() ? "" : ", ") + type + " " + name;
    });
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    tableMissing = !table;
    if (!unknown.empty()) return "it holds what the store does not use: " + unknown;
    if (!table) return std::nullopt;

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
    if (!matches || seen != 3) return "the prefs table has another layout";
    return std::nullopt;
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

// Copies the rows of the database at uri into db, read from both ends, since a scan stops at a
// damaged page. Empty when every row was read; else why not.
std::string ReadRows(sqlite3* db, const std::string& uri, int& copied) {
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    bool table = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(source, kBusyTimeoutMs);
        // Only a table is read: a view of that name could run anything.
        rc = Query(source,
                   "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs' "
                   "COLLATE NOCASE",
                   [&](sqlite3_stmt*) { table = true; });
    }
    auto copy = [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_NULL || sqlite3_column_type(s, 2) == SQLITE_NULL)
            return;
        std::string key = ColumnText(s, 0);
        int readRc = SQLITE_OK;
        if (ReadRow(db, key, readRc) || readRc != SQLITE_OK) return;
        if (WriteRow(db, key, Row::Read(s, 1)) == SQLITE_OK) ++copied;
    };
    if (rc == SQLITE_OK && table) {
        Exec(db, "BEGIN");  // one commit for all
        rc = Query(source, "SELECT key, type, value FROM prefs ORDER BY rowid", copy);
        if (rc != SQLITE_OK)
            Query(source, "SELECT key, type, value FROM prefs ORDER BY rowid DESC", copy);
        Exec(db, "COMMIT");
    }
    std::string why;
    if (rc != SQLITE_OK)
        why = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
    else if (!table)
        why = "it has no prefs table";
    sqlite3_close(source);
    return why;
}

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

Failure Open(const std::string& path, int busyMs, sqlite3*& db) {
    db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Failure f) {
        sqlite3_close(db);
        db = nullptr;
        return f;
    };
    if (rc != SQLITE_OK) return fail(Fail(db, rc));
    sqlite3_busy_timeout(db, busyMs);

    std::string check;
    rc = Query(db, "PRAGMA quick_check(1)", [&](sqlite3_stmt* st) { check = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(Fail(db, rc));
    if (check != "ok") return fail({Outcome::Damaged, "integrity check: " + check});

    bool tableMissing = false;
    if (auto problem = SchemaProblem(db, tableMissing, rc))
        return fail({rc == SQLITE_OK ? Outcome::Damaged : Classify(rc), *problem});
    // SQLite opens a write-protected file read-only without a word; every set would fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail({Outcome::Unwritable, "the file is read-only"});

    // WAL with full syncs: a commit is on disk when it returns, without rewriting the file.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                            "BEGIN IMMEDIATE", "ROLLBACK"}) {
        rc = Exec(db, sql);
        if (rc != SQLITE_OK) return fail(Fail(db, rc));
    }
    if (tableMissing && (rc = Exec(db, kCreateTable)) != SQLITE_OK) return fail(Fail(db, rc));
    return {};
}

std::string CopyRows(sqlite3* db, const std::string& path, int& copied) {
    copied = 0;
    std::error_code ec;
    // Without a log no connection has the file open, and reading it as immutable leaves no
    // side files beside it (a moved-aside copy, a full disk).
    if (!fs::exists(path + "-wal", ec)) return ReadRows(db, FileUri(path, "?immutable=1"), copied);
    std::string why = ReadRows(db, FileUri(path, ""), copied);
    if (why.empty()) return {};
    // The log needs its shared-memory file, which a folder we may not write (or a full one)
    // cannot hold: then the file alone is read, without the log's latest commits.
    if (!ReadRows(db, FileUri(path, "?immutable=1"), copied).empty()) return why;
    if (fs::file_size(path + "-wal", ec) > 0 && !ec)
        return "the changes still in " + path + "-wal cannot be read without writing";
    return {};
}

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

}  // namespace platform::store_file
