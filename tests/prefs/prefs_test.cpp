/*
 * Exercises the Prefs key-value store against real SQLite files in a temporary folder made for
 * each test. Tests write through Prefs, close and reopen it to read back from disk, and use
 * connections of their own to lock, damage or inspect the file behind its back. Where the file
 * cannot be written, they expect changes to be held in memory and written by a later set or Save
 * once the obstacle is gone. Prefs is static state shared by the whole process, so the fixture
 * closes it after each test, and the collected log lines show what was reported and how often.
 */
#include "platform/prefs/prefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/core/debug.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/prefs-test-XXXXXX";
        folder = mkdtemp(pattern);
        file = folder + "/prefs.sqlite";
        Debug::SetListener([this](bool, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // Closing comes first: Close may still log a line, which needs the listener, and the
        // database should be released before its folder is deleted.
        Prefs::Close();
        Debug::SetListener(nullptr);
        fs::remove_all(folder);
    }
    // Makes the reads that follow come from the file and not from what the run held. A failed
    // ASSERT_TRUE returns from this helper alone, so the calling test goes on after it.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(folder));
    }
    // Runs SQL on the file through a connection of the test's own.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        // sqlite3_open creates the file when there is none, which the damage cases use to build a
        // foreign database in an empty folder.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // How many rows a query gives on the file.
    int Rows(const std::string& sql) {
        sqlite3* db = nullptr;
        int rows = 0;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(
            db, sql.c_str(),
            [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows,
            nullptr);
        sqlite3_close(db);
        return rows;
    }
    // Matches by prefix, so a log or shared-memory file lying beside a moved copy would be counted
    // as well.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
                out.push_back(e.path());
        return out;
    }
    bool Logged(const std::string& part) const {
        for (auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Public, as are the helpers above, because FillManyRows and the damage lambdas work on the
    // fixture from outside the class.
    std::string folder, file;
    std::vector<std::string> log;
};

TEST_F(PrefsTest, ValuesSurviveReopen) {
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_TRUE(Prefs::isPersistent());
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("tenth", 0.1f);
    Prefs::SetFloat("tiny", FLT_TRUE_MIN);
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    // The explicit length keeps the zero byte within the value: five bytes of text, the zero and
    // then "en" make 8. Without it the string would end at the zero.
    Prefs::SetString("text", std::string("caf\xc3\xa9\0end", 8));
    Prefs::SetString("empty", "");
    Prefs::SetInt("changed", 5);
    // A key holds one value whatever its type, so the text has to replace the int written just
    // before.
    Prefs::SetString("changed", "now text");
    Reopen();

    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Prefs::GetString("text"), std::string("caf\xc3\xa9\0end", 8));
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // A stored empty string is a value of its own and must not be taken for an absent key, which
    // would give the default.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("changed"), "now text");
    EXPECT_EQ(Prefs::GetInt("absent", -1), -1);
    EXPECT_FALSE(Prefs::HasKey("absent"));
    EXPECT_TRUE(log.empty());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, EverySetIsOnDiskWhenItReturns) {
    // The fork comes before the parent opens the store, because an SQLite connection must not be
    // carried into a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed straight after the sets: no Save, no Close, no destructors.
        Prefs::Open(folder);
        Prefs::SetInt("Coin", 120);
        Prefs::SetString("com.zu..gamestats", "{\"NoAds\":true}");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that ended by a normal exit would fail here, since it could have run clean-up that
    // the test means to rule out.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_EQ(Prefs::GetInt("Coin"), 120);
    EXPECT_EQ(Prefs::GetString("com.zu..gamestats"), "{\"NoAds\":true}");
}

TEST_F(PrefsTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("keep", 1);
    const std::string key = "x'); DROP TABLE prefs; --\"";
    const std::string value = "'; DELETE FROM prefs WHERE '1'='1";
    Prefs::SetString(key, value);
    Prefs::SetInt("' OR '1'='1", 9);
    Reopen();
    EXPECT_EQ(Prefs::GetString(key), value);
    EXPECT_EQ(Prefs::GetInt("' OR '1'='1"), 9);
    EXPECT_EQ(Prefs::GetInt("keep"), 1);
    // Pasted into the SQL text, this key would make the condition true for each row and delete
    // "keep" too. Bound as a value, it matches its own row alone.
    Prefs::DeleteKey("' OR '1'='1");
    EXPECT_EQ(Prefs::GetInt("keep"), 1);
}

// Rows key0 to key399 of 100 bytes each, on disk in the database file alone.
void FillManyRows(PrefsTest& t) {
    // Opening and closing once lets Prefs create its own table, which the insert then fills. The
    // recursion counts from 0 to 399, and hex(zeroblob(100)) gives 100 pairs "00", each replaced
    // by one 'v', so a value equals the string of 100 'v' that the test compares with.
    ASSERT_TRUE(Prefs::Open(t.folder));
    Prefs::Close();
    t.Sql(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
        "INSERT INTO prefs SELECT 'key' || i, 'string', replace(hex(zeroblob(100)), '00', 'v') "
        "FROM n");
}

TEST_F(PrefsTest, DamagedDatabaseIsMovedAsideAndWhatCanBeReadIsRecovered) {
    // Each case leaves a file at the store's place that cannot serve as the store.
    struct Case {
        const char* name;
        std::function<void(PrefsTest&)> damage;
        std::vector<std::string> recovered;  // keys read back from the damaged file
    };
    const std::string row(100, 'v');
    const Case cases[] = {
        {"garbage bytes",
         [](PrefsTest& t) {
             std::ofstream(t.file, std::ios::binary) << std::string(3000, '\x5a') << "not sqlite";
         },
         {}},
        {"truncated file",
         [](PrefsTest& t) {
             FillManyRows(t);
             fs::resize_file(t.file, fs::file_size(t.file) / 2 + 100);
         },
         {}},  // SQLite reads nothing of a file shorter than its header says
        {"a page in the middle overwritten",
         [](PrefsTest& t) {
             FillManyRows(t);
             std::fstream f(t.file, std::ios::in | std::ios::out | std::ios::binary);
             // Dividing and multiplying by 4096 rounds the middle down to a page boundary, so one
             // whole page is overwritten and its neighbours stay intact. A file of 61440 bytes
             // gives 30720 / 4096 = 7 and an offset of 28672.
             f.seekp(static_cast<std::streamoff>(fs::file_size(t.file) / 2 / 4096 * 4096));
             f << std::string(4096, '\xff');
         },
         {"key0", "key399"}},
        {"wrong schema",
         [](PrefsTest& t) { t.Sql("CREATE TABLE prefs (key TEXT, value INT)"); },
         {}},
        {"someone else's tables",
         [](PrefsTest& t) { t.Sql("CREATE TABLE scores (name TEXT, points INT)"); },
         {}},
        // A trigger or a view would change what the store's reads and writes do.
        {"a trigger",
         [](PrefsTest& t) {
             FillManyRows(t);
             // Had this trigger stayed in the store, the first update of a row would have emptied
             // the table.
             t.Sql("CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END");
         },
         {"key0", "key399"}},
        {"a view",
         [](PrefsTest& t) {
             FillManyRows(t);
             t.Sql("CREATE VIEW everything AS SELECT * FROM prefs");
         },
         {"key0", "key399"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        c.damage(*this);
        // Cleared after the damage is done, because building the file may itself open Prefs; the
        // single line expected below then belongs to the Open under test.
        log.clear();
        // Taken before Open, which moves the file away. The copy must have the same size, which
        // shows that recovery did not write to it.
        auto damagedSize = fs::file_size(file);

        EXPECT_TRUE(Prefs::Open(folder));
        EXPECT_TRUE(Prefs::isPersistent());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(Logged("moved it to")) << log[0];
        EXPECT_EQ(Logged("recovered"), !c.recovered.empty()) << log[0];
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u) << "no side files are made beside the damaged copy";
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);
        for (const std::string& key : c.recovered) EXPECT_EQ(Prefs::GetString(key), row) << key;

        Prefs::SetInt("IsSoundOn", 0);
        Reopen();
        // The default 1 differs from the stored 0, so a fresh store that lost the write would be
        // noticed.
        EXPECT_EQ(Prefs::GetInt("IsSoundOn", 1), 0);
        Prefs::Close();
        EXPECT_EQ(Rows("SELECT name FROM sqlite_master"), 2)
            << "the fresh store holds its table and the key's index only";
    }
}

TEST_F(PrefsTest, RowsAreReadByValueAndUnreadableOnesAreKeptAside) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::Close();
    struct Case {
        const char* key;
        const char* row;  // type tag and value as SQL
        char asked;       // 'i' int (default 3), 'f' float (default 1.5), 's' string (default "d")
        const char* reads;
        // False means that the read gives the default and that the raw value must turn up under
        // the key with ".unreadable" added.
        bool readable;
    };
    const Case cases[] = {
        // Whatever the tag, a value that is the number asked for reads as it.
        {"marker as text", "'string', '0'", 'i', "0", true},
        {"marker as float", "'float', 1.0", 'i', "1", true},
        {"whole text", "'string', '3.0'", 'i', "3", true},
        {"odd tag", "'bool', 1", 'i', "1", true},
        {"float as text", "'string', '2.5'", 'f', "2.5", true},
        {"record as int", "'int', '{\"Coin\":5}'", 's', "{\"Coin\":5}", true},
        {"number as string", "'string', 5", 's', "5", true},
        {"text as int", "'int', 'abc'", 'i', "3", false},
        {"huge", "'int', 1099511627776", 'i', "3", false},
        {"half", "'float', 0.5", 'i', "3", false},
        {"blob float", "'float', x'00'", 'f', "1.5", false},
        {"float too big", "'float', 1e300", 'f', "1.5", false},
    };
    std::string insert = "INSERT INTO prefs VALUES ";
    for (const Case& c : cases)
        insert += std::string(&c == cases ? "" : ", ") + "('" + c.key + "', " + c.row + ")";
    Sql(insert);
    auto read = [](const Case& c) {
        if (c.asked == 'i') return std::to_string(Prefs::GetInt(c.key, 3));
        if (c.asked == 'f') {
            std::ostringstream out;
            // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000" and not
            // match the table.
            out << Prefs::GetFloat(c.key, 1.5f);
            return out.str();
        }
        return Prefs::GetString(c.key, "d");
    };
    // The second round starts with the copies of the first already stored. It shows that the same
    // unreadable value is reported again but not copied a second time under ".unreadable.2".
    for (int start = 0; start < 2; ++start) {
        Reopen();
        log.clear();
        for (const Case& c : cases) {
            EXPECT_EQ(read(c), c.reads) << c.key;
            EXPECT_EQ(read(c), c.reads) << c.key << ", read again";
            const std::string copy = std::string(c.key) + ".unreadable";
            EXPECT_EQ(Prefs::HasKey(copy), !c.readable) << c.key;
            EXPECT_FALSE(Prefs::HasKey(copy + ".2")) << c.key << ": one copy of one value";
            if (!c.readable) {
                EXPECT_TRUE(Logged("\"" + copy + "\"")) << c.key;
            }
        }
        // Five cases are marked unreadable. Each is read twice in a round, so a line per read
        // would give 10.
        EXPECT_EQ(log.size(), 5u) << "one line for each unreadable value, at every start";
    }
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, LockedStoreIsReadIntoMemoryAndLeftInPlace) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("Coin", 40);
    Prefs::Close();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the write lock at once and not at the first change, so the store is
    // already locked when Prefs opens it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(Prefs::Open(folder));
    EXPECT_FALSE(Prefs::isPersistent());
    EXPECT_TRUE(Logged("changes are held in memory"));
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    Prefs::SetInt("Coin", 41);
    EXPECT_EQ(Prefs::GetInt("Coin"), 41);
    EXPECT_TRUE(Prefs::hasUnsavedChanges());
    EXPECT_TRUE(AsideFiles().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The next set finds the file free and writes what was held with it.
    Prefs::SetInt("Level", 3);
    EXPECT_TRUE(Prefs::isPersistent());
    EXPECT_FALSE(Prefs::hasUnsavedChanges());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 41);
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
}

// What this run never read is never overwritten blind: a value the file took from elsewhere
// while this run held its changes is kept aside when the held change is written over it.
TEST_F(PrefsTest, AHeldChangeKeepsAsideAValueTheFileGotMeanwhile) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetString("com.zu..gamedata", "{\"Coin\":40}");
    Prefs::Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(Prefs::Open(folder));
    // The update and the commit run on the connection that holds the lock, so the file has 99
    // before Prefs can write. The held 41 then goes to the key itself, and 99 to the key with
    // ".replaced" added.
    sqlite3_exec(other,
                 "UPDATE prefs SET value = '{\"Coin\":99}' WHERE key = 'com.zu..gamedata'; "
                 "COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);

    Prefs::SetString("com.zu..gamedata", "{\"Coin\":41}");
    EXPECT_TRUE(Prefs::isPersistent());
    EXPECT_TRUE(Logged("com.zu..gamedata.replaced"));
    Reopen();
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata"), "{\"Coin\":41}");
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata.replaced"), "{\"Coin\":99}");
}

TEST_F(PrefsTest, StoreLockedMidRunKeepsTheValueInMemory) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("Coin", 40);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The write fails on the lock, yet both reads below must work: Level from memory, and Coin
    // with the value saved before the lock.
    Prefs::SetInt("Level", 7);
    EXPECT_FALSE(Prefs::isPersistent());
    EXPECT_TRUE(Logged("cannot change"));
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    Prefs::Save();  // tries the file again
    EXPECT_TRUE(Prefs::isPersistent());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
}

// What opening the store showed to a user who may not write where the test put it.
struct Unprivileged {
    bool opened = false, persistent = false;
    int coin = 0, coinAfterSet = 0;
    std::vector<std::string> lines;  // logged from the open through one set and the close
};

// File permissions do not stop root, and tests may run as root: then the open runs in a child
// that first gives root up for the "nobody" account, so that chmod means what it says.
std::optional<Unprivileged> OpenAsUnprivileged(const std::string& folder, std::string& skip) {
    constexpr uid_t kNobody = 65534;
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // A process that is not root needs no change and skips the calls. For root the order
        // matters: the groups go first and setuid last, because after setuid the process may no
        // longer change its groups.
        bool dropped = geteuid() != 0 ||
                       (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
        std::string report = dropped ? "" : "cannot give up root";
        if (dropped) {
            std::vector<std::string> lines;
            Debug::SetListener([&](bool, const std::string& line) { lines.push_back(line); });
            bool opened = Prefs::Open(folder);
            // The report starts with one line of four numbers, such as "0 0 40 41" for opened,
            // persistent, coin and coin after the set. The log lines follow, one to a line.
            report = std::to_string(opened) + " " + std::to_string(Prefs::isPersistent()) + " " +
                     std::to_string(Prefs::GetInt("Coin"));
            Prefs::SetInt("Coin", 41);
            report += " " + std::to_string(Prefs::GetInt("Coin"));
            // Closed before the report is completed, so that a line logged by Close is included.
            Prefs::Close();
            for (const std::string& line : lines) report += "\n" + line;
        }
        ssize_t ignored = write(out[1], report.data(), report.size());
        (void)ignored;
        // _exit leaves out the exit handlers and the flushing of stdio buffers inherited from the
        // parent, which could otherwise print test output twice. Status 3 tells the parent that
        // root could not be given up.
        _exit(dropped ? 0 : 3);
    }
    // The parent has to close its own copy of the write end; with it open, the read loop would
    // wait for an end of file that cannot come.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Reading up to the end before waitpid keeps the child from blocking on a full pipe while the
    // parent waits for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        skip = text.empty() ? "the child process failed" : text;
        return std::nullopt;
    }
    Unprivileged u;
    std::istringstream in(text);
    in >> u.opened >> u.persistent >> u.coin >> u.coinAfterSet;
    // The number extraction stops before the line break, so the first getline yields an empty
    // string, which is dropped with other empty lines.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) u.lines.push_back(line);
    return u;
}

TEST_F(PrefsTest, StoreThatCannotBeWrittenIsReadAndSaysOnceThatChangesWait) {
    struct Case {
        const char* what;
        fs::perms folderPerms, filePerms;
    };
    using P = fs::perms;
    const P rx = P::owner_read | P::owner_exec, rw = P::owner_read | P::owner_write;
    // A WAL store in a folder that cannot take its shared-memory file was once read as empty;
    // a write-protected file was taken as a working store until the first set failed.
    const Case cases[] = {{"read-only folder", rx, rw},
                          {"read-only file", rx | P::owner_write, P::owner_read}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Prefs::Open(folder));
        Prefs::SetInt("Coin", 40);
        Prefs::Close();
        // Makes the unprivileged account the owner, so that the owner bits set below are the ones
        // that apply to it.
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        fs::permissions(file, c.filePerms);
        fs::permissions(folder, c.folderPerms);

        std::string skip;
        std::optional<Unprivileged> u = OpenAsUnprivileged(folder, skip);
        // Access is restored before the possible skip, which leaves the test at once; the next
        // case and TearDown need to write here again.
        fs::permissions(folder, P::owner_all);
        fs::permissions(file, rw);
        if (!u) GTEST_SKIP() << "no user without write access to test with: " << skip;
        EXPECT_FALSE(u->opened);
        EXPECT_FALSE(u->persistent);
        EXPECT_EQ(u->coin, 40) << "the saved value is read";
        EXPECT_EQ(u->coinAfterSet, 41) << "a change holds for the run";
        ASSERT_EQ(u->lines.size(), 2u)
            << "one line at the open, the set included, one at the close";
        EXPECT_NE(u->lines[0].find("changes are held in memory"), std::string::npos) << u->lines[0];
        EXPECT_NE(u->lines[1].find("lost with this run"), std::string::npos) << u->lines[1];
        ASSERT_TRUE(Prefs::Open(folder));
        EXPECT_EQ(Prefs::GetInt("Coin"), 40) << "the file is left as it was";
        Prefs::Close();
    }
}

TEST_F(PrefsTest, UnusableFolderAndUseBeforeOpenFallBackToMemory) {
    const std::string later = folder + "/missing/deeper";
    EXPECT_FALSE(Prefs::Open(later));
    EXPECT_TRUE(Logged("changes are held in memory"));
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    fs::create_directories(later);
    // This set tries the file again, now that the folder exists, and writes the held "a" along
    // with "b".
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::isPersistent()) << "the folder came: both are written";
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(later));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::Close();
    log.clear();
    // The file holds 1 for this key, so getting the default 5 shows that a closed store is not
    // read.
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);
    EXPECT_TRUE(Logged("used before Open"));
}

// A healthy store that SQLite cannot open for writing (here a FIFO where the shared-memory
// file of its log goes) is read and left as it is, never taken for damage.
TEST_F(PrefsTest, StoreWhoseSideFileCannotBeMadeIsKeptAndWrittenLater) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("Coin", 40);
    Prefs::Close();
    // Works because closing the last connection has removed SQLite's own shared-memory file;
    // mkfifo fails on a name that is taken.
    ASSERT_EQ(mkfifo((file + "-shm").c_str(), 0600), 0);
    log.clear();
    EXPECT_FALSE(Prefs::Open(folder));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    Prefs::SetInt("Coin", 41);
    EXPECT_TRUE(Prefs::hasUnsavedChanges());
    fs::remove(file + "-shm");
    Prefs::Save();
    EXPECT_TRUE(Prefs::isPersistent());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 41);
}

// A filesystem of 256 KB of its own at the test's folder, which a filler file fills. Mounting
// takes root and the right to mount; elsewhere the tests are skipped.
class FullDiskTest : public PrefsTest {
public:
    void SetUp() override {
        PrefsTest::SetUp();
        // When the mount is refused, GTEST_SKIP returns from SetUp with mounted still false, so
        // TearDown, which runs all the same, does not unmount.
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small filesystem to fill: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        Prefs::Close();
        // MNT_DETACH takes the mount out of the tree even if something still uses it. The base
        // TearDown then deletes the bare folder, which it could not do while it was a mount point.
        if (mounted) umount2(folder.c_str(), MNT_DETACH);
        PrefsTest::TearDown();
    }
    void Fill() {
        std::ofstream filler(folder + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block brings the disk-full error out at once, and that error ends
        // the loop. Less than one block of room remains.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    void Free() { fs::remove(folder + "/filler"); }

    bool mounted = false;
};

TEST_F(FullDiskTest, AStartOnAFullDiskKeepsTheStoreAndWritesTheChangesOnceThereIsRoom) {
    const std::string record = R"({"Coin":1200,"Level":12})";
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("LoginDay", 3);
    Prefs::SetString("com.zu..gamedata", record);
    Prefs::Close();
    Fill();
    log.clear();

    EXPECT_FALSE(Prefs::Open(folder));
    EXPECT_TRUE(AsideFiles().empty()) << "a full disk is no damage";
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata"), record);
    Prefs::SetInt("LoginDay", 4);
    Prefs::Save();
    EXPECT_TRUE(Prefs::hasUnsavedChanges());
    // The one line comes from the failed Open; the set and the Save after it try the file again
    // without adding another.
    EXPECT_EQ(log.size(), 1u) << "tries that fail are silent";

    Free();
    Prefs::Save();
    EXPECT_TRUE(Prefs::isPersistent());
    EXPECT_FALSE(Prefs::hasUnsavedChanges());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("LoginDay"), 4);
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata"), record);
}

TEST_F(FullDiskTest, ADiskFillingDuringTheRunHoldsTheChangesUntilThereIsRoom) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("Coin", 40);
    Fill();
    // 64 << 10 is 65536 bytes, a quarter of the filesystem: far too much for the room the filler
    // leaves, but it fits once the filler is gone.
    const std::string big(64 << 10, 'r');
    Prefs::SetString("com.zu..gamedata", big);
    EXPECT_FALSE(Prefs::isPersistent());
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata"), big);
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    Free();
    Prefs::SetInt("Level", 2);
    EXPECT_TRUE(Prefs::isPersistent());
    Reopen();
    EXPECT_EQ(Prefs::GetString("com.zu..gamedata"), big);
    EXPECT_EQ(Prefs::GetInt("Coin"), 40);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, NotANumberKeepsTheOldValue) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetFloat("f", 2.0f);
    // A NaN is refused with one log line and the 2.0 before it stays. Infinity, by contrast, is
    // stored like other values.
    Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Prefs::GetFloat("f"), 2.0f);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
