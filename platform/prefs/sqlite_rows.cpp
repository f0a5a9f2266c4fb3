/*
 * Moves rows of the prefs table between SQLite and Row values, over whichever connection the
 * caller passes. Reads step a prepared SELECT and turn its columns into a Row; writes bind a Row
 * to an upsert and step it once. A finished statement is reported as SQLITE_OK, so callers have
 * one success value to test. Nothing is kept between calls: a statement lives only as long as the
 * function that prepared it.
 */
#include "platform/prefs/sqlite_rows.h"

namespace platform::prefs_sql {

namespace {

// The length is given in bytes, so text with a zero byte inside is bound whole. SQLITE_TRANSIENT
// makes SQLite take its own copy, so the string need not outlive the call.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A statement prepared for one call and finalised with it.
struct Statement {
    // Must stay declared before rc: members are initialised in this order, and the prepare in rc's
    // initialiser writes the handle here. The other way round, the handle would be reset to null
    // after the prepare.
    sqlite3_stmt* stmt = nullptr;
    int rc;
    Statement(sqlite3* db, const char* sql) : rc(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

int Run(Statement& s) {
    if (s.rc != SQLITE_OK) return s.rc;
    int rc = sqlite3_step(s.stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Row Row::Int(int value) {
    return {.type = "int", .kind = SQLITE_INTEGER, .integer = value};
}

Row Row::Float(double value) {
    return {.type = "float", .kind = SQLITE_FLOAT, .real = value};
}

Row Row::Text(const std::string& value) {
    return {.type = "string", .kind = SQLITE_TEXT, .bytes = value};
}

Row Row::Read(sqlite3_stmt* stmt, int at) {
    // The storage class is asked before the value is fetched, since SQLite's column calls may
    // convert a value and leave its type undefined.
    Row row{.type = ColumnText(stmt, at), .kind = sqlite3_column_type(stmt, at + 1)};
    switch (row.kind) {
        case SQLITE_INTEGER:
            row.integer = sqlite3_column_int64(stmt, at + 1);
            break;
        case SQLITE_FLOAT:
            row.real = sqlite3_column_double(stmt, at + 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // An empty blob comes back as a null pointer, hence the fallback to an empty literal
            // with length 0.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, at + 1));
            row.bytes.assign(bytes ? bytes : "",
                             static_cast<size_t>(sqlite3_column_bytes(stmt, at + 1)));
            break;
        }
        default:
            break;
    }
    return row;
}

void Row::Bind(sqlite3_stmt* stmt, int at) const {
    BindText(stmt, at, type);
    switch (kind) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(stmt, at + 1, integer);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(stmt, at + 1, real);
            break;
        case SQLITE_TEXT:
            BindText(stmt, at + 1, bytes);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(stmt, at + 1, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            // A Row left at its default kind binds NULL, which the table's NOT NULL value column
            // refuses, so WriteRow returns a constraint error.
            sqlite3_bind_null(stmt, at + 1);
    }
}

int Exec(sqlite3* db, const char* sql) {
    return Query(db, sql, [](sqlite3_stmt*) {});
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length: the call may convert the value, and the byte count
    // must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

std::optional<Row> ReadRow(sqlite3* db, const std::string& key, int& rc) {
    Statement s(db, "SELECT type, value FROM prefs WHERE key = ?1");
    if ((rc = s.rc) != SQLITE_OK) return std::nullopt;
    BindText(s.stmt, 1, key);
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        return std::nullopt;
    }
    rc = SQLITE_OK;
    return Row::Read(s.stmt, 0);
}

int WriteRow(sqlite3* db, const std::string& key, const Row& row) {
    Statement s(db,
                "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    if (s.rc == SQLITE_OK) {
        BindText(s.stmt, 1, key);
        row.Bind(s.stmt, 2);
    }
    return Run(s);
}

int DeleteRows(sqlite3* db, const std::string* key) {
    Statement s(db, key ? "DELETE FROM prefs WHERE key = ?1" : "DELETE FROM prefs");
    if (s.rc == SQLITE_OK && key) BindText(s.stmt, 1, *key);
    return Run(s);
}

std::string CopyKey(sqlite3* db, const std::string& key, const std::string& suffix, const Row& row,
                    bool& kept) {
    std::string copy = key + suffix;
    // For key "hp" and suffix ".unreadable" this tries hp.unreadable, hp.unreadable.2,
    // hp.unreadable.3 and so on, stopping at the first that is free or holds an equal value. The
    // type tag is not compared, so rows that differ only in it count as the same copy.
    for (int n = 2;; ++n) {
        int rc = SQLITE_OK;
        std::optional<Row> there = ReadRow(db, copy, rc);
        kept = there && there->kind == row.kind && there->integer == row.integer &&
               there->real == row.real && there->bytes == row.bytes;
        if (kept || !there) return copy;  // a read that fails is told by the write after it
        copy = key + suffix + "." + std::to_string(n);
    }
}

}  // namespace platform::prefs_sql
