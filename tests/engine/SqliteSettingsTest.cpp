/*
 * Runs the settings store against real files in a throwaway directory and checks what a player
 * would get back after restarts, damage, locks, full disks and kills. Tests change values through
 * Settings and then read the file over a separate SQLite connection, so a value held only in
 * memory can't pass for a saved one. The fixture gathers the store's messages, and their number
 * matters as much as their text, since one trouble is to be told once. File size limits and kills
 * are applied in forked children, because they act on a whole process.
 */
#include "engine/SqliteSettings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using engine::MemorySettings;
using engine::Settings;
using engine::SqliteSettings;

namespace {

// A file that can't be opened reads as an empty string, not as an error. StoreBytes relies on this
// when there is no log, and the damaged-file test asserts that its original is not empty for the
// same reason.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content and closes the file on return, so the bytes can be read back at once.
// It makes no parent directories; callers create the data directory first.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a separate connection sees in the file, i.e. what survives the process.
std::map<std::string, int> DiskValues(const std::string& path) {
    // Stays empty when the file can't be opened, so a missing store reads as one without values
    // and raises no failure.
    std::map<std::string, int> values;
    sqlite3* db = nullptr;
    // Read-only without the create flag: looking at a store that isn't there must not bring one
    // into being, since some tests check that no file was made.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // A file that opens but has no readable settings table is a test failure, so that damage
        // isn't mistaken for an empty store.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
        } else {
            ADD_FAILURE() << "cannot read " << path << ": " << sqlite3_errmsg(db);
        }
        // Also reached when the prepare failed; SQLite accepts a null statement here.
        sqlite3_finalize(s);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths; closing null does nothing.
    sqlite3_close(db);
    return values;
}

// Runs a series of SQL statements on the file, creating it if needed, and closes the connection
// again, so each call starts with the schema as it is on disk. The ASSERT leaves this helper only;
// the calling test goes on.
void MakeDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the error text and the caller has to free it with sqlite3_free, which takes
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The bytes of the file and of its write-ahead log: a write transaction changes one of them.
std::string StoreBytes(const std::string& path) { return ReadBytes(path) + ReadBytes(path + "-wal"); }

// Local time to the second: eight digits, a dash and six digits.
// MovingAsideNeverReplacesAnEarlierCopy builds names with it that must equal the ones the store
// would choose, so the format has to follow the store's.
std::string Stamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Runs body in a child; returns what it wrote to its pipe (its failures), and its exit status.
// What a child's body reports: each failed check's text, one a line.
using Check = std::function<void(bool ok, const std::string& what)>;

// GoogleTest failures raised in a child never reach the parent's results, so the body reports
// through Check and the texts travel back over a pipe. A child that dies early sends nothing,
// which looks like success; callers therefore test status as well as the returned string.
std::string RunInChild(const std::function<void(const Check&)>& body, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        // Each side closes the end it doesn't use. The parent's copy of the write end matters
        // most: while it is open, the parent's read loop would never see the end of the data.
        close(fds[0]);
        std::string failures;
        body([&](bool ok, const std::string& what) {
            if (!ok) failures += what + "\n";
        });
        // Everything is sent in one go at the end, once the body has returned.
        ssize_t unused = write(fds[1], failures.data(), failures.size());
        (void)unused;
        // _exit and not exit or return: the child must not go on into the parent's remaining
        // tests, nor run exit handlers or flush output buffers it inherited.
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // Waiting comes after the pipe is drained. The other way round, a child with more text than
    // the pipe holds would block in write while the parent blocked here.
    waitpid(pid, &status, 0);
    return out;
}

// Gives each test its own root directory, a way to open the store there and a list of what the
// store said. Tests build `dir` and `db` into whatever state they need; the data directory doesn't
// exist at the start, so a plain Open also covers making it.
class SqliteSettingsTest : public testing::Test {
public:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and root
        // is taken from it afterwards.
        std::string pattern = (fs::path(testing::TempDir()) / "settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = root + "/data";
        db = dir + "/settings.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are given back to directories before the removal, since entries can't be
        // deleted from a directory without write permission. The error_code forms keep a cleanup
        // problem from throwing out of TearDown.
        for (auto& entry : fs::recursive_directory_iterator(root, ec))
            if (entry.is_directory(ec))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    // The callback writes into the fixture, which outlives the stores that the tests hold as
    // locals.
    std::unique_ptr<Settings> Open(const std::string& at) {
        return SqliteSettings::Open(at, [this](const std::string& m) { messages.push_back(m); });
    }
    std::unique_ptr<Settings> Open() { return Open(dir); }

    // A real store holding `values`, closed again.
    void MakeStore(const std::map<std::string, int>& values) {
        // The store closes when this helper returns. The check below runs while it is still open,
        // so it shows that a commit can be seen by another connection without waiting for the
        // close.
        auto s = Open();
        for (const auto& [k, v] : values) s->Set(k, v);
        s->Commit();
        ASSERT_EQ(DiskValues(db), values);
        // Tests count messages from here on, so anything said while the store was being prepared
        // is dropped.
        messages.clear();
    }

    // Finds the database files moved aside together with their journals, since
    // "...corrupt-<stamp>-wal" begins the same way. The data directory must exist, as the iterator
    // throws otherwise.
    std::vector<std::string> AsideFiles() {
        std::vector<std::string> found;
        for (auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("settings.sqlite.corrupt-", 0) == 0) found.push_back(entry.path().string());
        }
        // Directory order is unspecified. Sorted, a moved database comes before its own journals
        // because its name is a prefix of theirs, so with a single move aside[0] is the database.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string root, dir, db;
    // What the store reported, oldest first; tests clear it where a new count starts.
    std::vector<std::string> messages;
};

TEST_F(SqliteSettingsTest, ValuesSurviveReopen) {
    // The ends of the int range, an empty key and a key outside ASCII: the places where a narrower
    // column type or a key treated as a plain C name would lose something.
    const std::map<std::string, int> values = {{"level", 12},    {"coins", -3}, {"max", INT_MAX},
                                               {"min", INT_MIN}, {"", 7},       {"ключ 🙂", 1}};
    {
        auto s = Open();
        // Open may also return the in-memory store, which answers the same calls. The cast makes
        // sure the test is about the file.
        ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
        for (const auto& [k, v] : values) s->Set(k, v);
        s->Set("gone", 5);
        // "gone" is committed before it is deleted, so the delete has to remove a row from the
        // file and not just cancel a pending Set.
        s->Commit();
        s->Delete("gone");
        s->Commit();
    }
    auto s = Open();
    EXPECT_EQ(s->All(), values);
    EXPECT_FALSE(s->Has("gone"));
    // An absent key reads as 0, the same as a stored 0; Has is what tells them apart.
    EXPECT_EQ(s->Get("gone"), 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Random writes, commits and reopens must read exactly like the in-memory store, and what is on
// disk must always be the state of the last commit.
TEST_F(SqliteSettingsTest, BehavesLikeTheMemoryStore) {
    // A fixed seed makes the 400 steps the same on each run with a given library, so a failing
    // step number can be reproduced.
    std::mt19937 rng(1234);
    const std::vector<std::string> keys = {"a", "b", "c", "d"};
    MemorySettings model;
    // The model follows each change at once, while this copy moves on only at a commit. The gap
    // between the two is what the disk check in case 4 is about.
    std::map<std::string, int> committed;
    auto s = Open();
    for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[rng() % keys.size()];
        switch (rng() % 6) {
            case 0:
            case 1:
                // With just the values 0 to 2, a Set often repeats the current value or returns to
                // the committed one, which exercises the paths where nothing needs writing.
                s->Set(key, static_cast<int>(rng() % 3));
                // Takes the value from the store because another rng() call would draw a different
                // number. The comparison of all keys below still checks the store against the
                // model after each step.
                model.Set(key, s->Get(key));
                break;
            case 2:
                s->Delete(key);
                model.Delete(key);
                break;
            case 3:
                s->Commit();
                committed = model.values;
                break;
            case 4:
                ASSERT_EQ(DiskValues(db), committed) << "step " << step;
                break;
            case 5:
                if (rng() % 8 == 0) {
                    // Pending changes are committed first, so the model stays right whatever
                    // closing does with uncommitted values.
                    s->Commit();
                    committed = model.values;
                    // The old store is closed before the new one is opened. Assigning Open()
                    // directly would have both alive at once, and the new one would not be reading
                    // a store that had been closed.
                    s.reset();
                    s = Open();
                }
                break;
        }
        for (const auto& k : keys) {
            ASSERT_EQ(s->Has(k), model.Has(k)) << "step " << step << " key " << k;
            ASSERT_EQ(s->Get(k), model.Get(k)) << "step " << step << " key " << k;
        }
        ASSERT_EQ(s->All(), model.All()) << "step " << step;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SqliteSettingsTest, CommitWritesTheFrameTogether) {
    MakeStore({{"stars", 1}, {"old", 9}});
    auto s = Open();
    s->Set("stars", 2);
    s->Set("wins", 1);
    s->Delete("old");
    EXPECT_EQ(s->Get("stars"), 2);
    EXPECT_FALSE(s->Has("old"));
    // Pending changes are visible through the store but not in the file. Seeing the old pair here
    // is what shows that the three changes arrive together with Commit and not one by one.
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 1}, {"old", 9}}));
    s->Commit();
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 2}, {"wins", 1}}));
}

TEST_F(SqliteSettingsTest, CommitWithoutChangesDoesNotWrite) {
    MakeStore({{"stars", 1}});
    auto s = Open();
    // Taken after opening, so anything that opening itself writes is not blamed on the commit.
    const std::string before = StoreBytes(db);
    s->Commit();
    s->Set("stars", 1);   // unchanged
    s->Delete("absent");  // nothing to delete
    s->Set("tmp", 4);
    s->Delete("tmp");  // cancelled within the frame
    s->Commit();
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, so a failure doesn't print whole binary
    // files.
    EXPECT_TRUE(StoreBytes(db) == before);
    s->Set("stars", 2);
    s->Commit();
    // The counterpart to the check above: a real change does alter the bytes, so the comparison is
    // able to notice a write.
    EXPECT_FALSE(StoreBytes(db) == before);
}

// One way a file can be unusable as a store. The fixture is passed to `make` so that a case can
// start from a real store and then spoil one thing in it.
struct DamagedCase {
    const char* name;
    // Writes the damaged file at the given path.
    std::function<void(SqliteSettingsTest&, const std::string&)> make;
    bool withJournals = false;
};

// Joins the store fixture with GoogleTest's parameter interface, so the damaged cases share its
// directory, Open and message list.
class DamagedFileTest : public SqliteSettingsTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    fs::create_directories(dir);
    GetParam().make(*this, db);
    // Read after `make` has run, since these exact bytes must turn up again under the new name.
    const std::string original = ReadBytes(db);
    ASSERT_FALSE(original.empty());
    // Journal files left next to the damaged file belong to it and go with it.
    if (GetParam().withJournals) {
        WriteBytes(db + "-journal", "journal bytes");
        WriteBytes(db + "-wal", "log bytes");
    }

    auto s = Open();
    ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
    EXPECT_TRUE(s->All().empty());

    auto aside = AsideFiles();
    // The database alone, or the database with its -journal and -wal: one file or three.
    ASSERT_EQ(aside.size(), GetParam().withJournals ? 3u : 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    if (GetParam().withJournals) {
        EXPECT_EQ(ReadBytes(aside[0] + "-journal"), "journal bytes");
        EXPECT_EQ(ReadBytes(aside[0] + "-wal"), "log bytes");
        // The fresh store may have a log of its own under this name, so the test asks for
        // different content and not for absence. Old log bytes beside a new database would belong
        // to the wrong file.
        EXPECT_NE(ReadBytes(db + "-wal"), "log bytes");
    }
    // One message for the whole move, journals included. It has to name both the old place and the
    // new one, so that the player can find the copy.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(db), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(aside[0]), std::string::npos) << messages[0];

    // The fresh store works and is accepted on the next start.
    s->Set("k", 3);
    s->Commit();
    s.reset();
    messages.clear();
    EXPECT_EQ(Open()->Get("k"), 3);
    EXPECT_TRUE(messages.empty());
    // The second start must accept the fresh store; another file moved aside here would mean that
    // progress is lost at each start.
    EXPECT_EQ(AsideFiles().size(), aside.size());
}

// The generator is seeded anew on each call, so the same n gives the same bytes.
// MovingAsideNeverReplacesAnEarlierCopy relies on this to recompute what it wrote.
std::string RandomBytes(size_t n) {
    std::mt19937 rng(99);
    std::string bytes(n, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store large enough to span many pages, then cut.
void Truncated(const std::string& path, double keep) {
    fs::remove(path);
    {
        // The inner block closes the store before its file is read, so the rows are in the
        // database file and not still in the log.
        auto s = SqliteSettings::Open(fs::path(path).parent_path().string(), nullptr);
        for (int i = 0; i < 400; ++i) s->Set("key number " + std::to_string(i), i);
        s->Commit();
    }
    std::string bytes = ReadBytes(path);
    // `keep` is the fraction of bytes left. For a file of fewer than 100,000 bytes, 0.001 keeps
    // fewer than the 100 bytes of SQLite's header, while 0.5 keeps the header and loses later
    // pages.
    WriteBytes(path, bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * keep)));
}

// The cases run from files that are no database, through cut ones, to valid databases with the
// wrong content. The last kind opens without any SQLite error, so the store has to look at the
// marks, the table and the rest of the schema to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    testing::Values(
        DamagedCase{"RandomBytes", [](auto&, const std::string& p) { WriteBytes(p, RandomBytes(8192)); }},
        DamagedCase{"Text", [](auto&, const std::string& p) { WriteBytes(p, "stars=3\n"); }},
        DamagedCase{"TruncatedToHalf", [](auto&, const std::string& p) { Truncated(p, 0.5); }},
        DamagedCase{"TruncatedInHeader", [](auto&, const std::string& p) { Truncated(p, 0.001); }},
        DamagedCase{
            "ForeignSchema",
            [](auto&, const std::string& p) {
                // A perfectly valid SQLite file that belongs to something else: there is no
                // settings table and none of the marks.
                MakeDatabase(
                    p, "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES('x', 1.5);");
            }},
        DamagedCase{"SameTableWithoutMarker",
                    [](auto&, const std::string& p) {
                        // The table has the right name and columns, but application_id and
                        // user_version are unset, so a similar table alone must not pass for the
                        // game's store.
                        MakeDatabase(p,
                                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER);"
                                     "INSERT INTO settings VALUES('stars', 3);");
                    }},
        DamagedCase{"LaterSchemaVersion",
                    [](auto& t, const std::string& p) {
                        t.MakeStore({{"stars", 3}});
                        // The hand-marked cases use user_version 1; this raises a real store to 2,
                        // a layout this code doesn't know and must not write to.
                        MakeDatabase(p, "PRAGMA user_version=2;");
                    }},
        DamagedCase{"MarkedButTableMissing",
                    [](auto& t, const std::string& p) {
                        t.MakeStore({{"stars", 3}});
                        MakeDatabase(p, "DROP TABLE settings;");
                    }},
        DamagedCase{"MarkedButTextValue",
                    [](auto&, const std::string& p) {
                        // The value column has no declared type, so SQLite keeps the text 'three'
                        // as it is. The marks are set by hand to get past the first checks.
                        MakeDatabase(p,
                                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
                                     "INSERT INTO settings VALUES('stars', 'three');"
                                     "PRAGMA application_id=1179669332; PRAGMA user_version=1;");
                    }},
        // The game's marks on a table it cannot write to, or one that swallows or changes writes.
        DamagedCase{"MarkedWithoutPrimaryKey",
                    [](auto&, const std::string& p) {
                        // Without a primary key or unique constraint on key, an upsert has no
                        // conflict to act on and SQLite refuses the statement, so the store could
                        // be read but never saved.
                        MakeDatabase(p,
                                     "CREATE TABLE settings(key TEXT, value INTEGER);"
                                     "INSERT INTO settings VALUES('stars', 3);" "PRAGMA application_id=1179669332; PRAGMA user_version=1;");
                    }},
        DamagedCase{"MarkedView",
                    [](auto&, const std::string& p) {
                        // A view answers the same SELECT as the table but can't be written without
                        // triggers of its own.
                        MakeDatabase(p,
                                     "CREATE TABLE other(key TEXT, value INTEGER);"
                                     "CREATE VIEW settings AS SELECT key, value FROM other;" "PRAGMA application_id=1179669332; PRAGMA user_version=1;");
                    }},
        DamagedCase{"MarkedWithTrigger",
                    [](auto& t, const std::string& p) {
                        t.MakeStore({{"stars", 3}});
                        // RAISE(IGNORE) drops the update without an error, so each later change of
                        // an existing key would seem to succeed and be lost.
                        MakeDatabase(p,
                                     "CREATE TRIGGER keep BEFORE UPDATE ON settings "
                                     "BEGIN SELECT RAISE(IGNORE); END;");
                    }},
        DamagedCase{"MarkedWithExtraTable",
                    [](auto& t, const std::string& p) {
                        t.MakeStore({{"stars", 3}});
                        MakeDatabase(p, "CREATE TABLE notes(text TEXT);");
                    }},
        DamagedCase{"RandomBytesWithJournals",
                    [](auto&, const std::string& p) { WriteBytes(p, RandomBytes(4096)); }, true}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(SqliteSettingsTest, MovingAsideNeverReplacesAnEarlierCopy) {
    fs::create_directories(dir);
    const std::time_t now = std::time(nullptr);
    std::map<std::string, std::string> decoys;
    // Seven names are taken, from one second ago to five seconds ahead, so the name the store
    // would pick first is very likely occupied even if the clock ticks between here and the move.
    for (int k = -1; k <= 5; ++k) {
        std::string name = db + ".corrupt-" + Stamp(now + k);
        decoys[name] = "earlier copy " + std::to_string(k);
        WriteBytes(name, decoys[name]);
    }
    WriteBytes(db, RandomBytes(1000));

    auto s = Open();
    ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
    for (const auto& [name, bytes] : decoys) EXPECT_EQ(ReadBytes(name), bytes) << name;
    auto aside = AsideFiles();
    // Exactly one file more than the decoys. A move that replaced a decoy would leave the count
    // short, and the loop above would find changed bytes.
    ASSERT_EQ(aside.size(), decoys.size() + 1);
    std::string added;
    for (const auto& name : aside)
        if (!decoys.count(name)) added = name;
    EXPECT_EQ(ReadBytes(added), RandomBytes(1000));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(added), std::string::npos) << messages[0];
}

// Places where no file can be kept: the store falls back to memory, says so, and leaves the
// obstacle alone.
TEST_F(SqliteSettingsTest, UnusablePlaceFallsBackToMemory) {
    struct Case {
        const char* name;
        // Run just before the store is opened, since the cases share paths and each needs the
        // leftovers of the one before it removed.
        std::function<std::string()> setUp;  // returns the data dir to open
        std::string obstacle;                // a file that must keep its bytes, if any
    };
    const std::string blocker = root + "/blocker";
    const std::vector<Case> cases = {
        {"data dir is a file",
         [&] {
             WriteBytes(blocker, "mine");
             return blocker;
         },
         blocker},
        {"data dir under a file",
         [&] {
             WriteBytes(blocker, "mine");
             // The parent of the wanted directory is a plain file, so creating the directories has
             // to fail.
             return blocker + "/sub/dir";
         },
         blocker},
        {"directory in place of the file",
         [&] {
             // Here the data directory itself is usable, but a non-empty directory sits at the
             // file's own path.
             fs::create_directories(db);
             WriteBytes(db + "/inside", "mine");
             return dir;
         },
         db + "/inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        std::error_code ec;
        fs::remove_all(blocker, ec);
        fs::remove_all(dir, ec);
        const std::string at = c.setUp();

        auto s = Open(at);
        ASSERT_NE(dynamic_cast<MemorySettings*>(s.get()), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("progress will not be saved"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(at), std::string::npos) << messages[0];
        EXPECT_EQ(ReadBytes(c.obstacle), "mine");
        // The fallback must work as a store for the rest of the run: Set, Commit and Get behave as
        // usual, and Commit has nothing to write to.
        s->Set("x", 1);
        s->Commit();
        EXPECT_EQ(s->Get("x"), 1);
        // The same failure without a callback: there is a message to give and nobody to give it
        // to, and a usable store must still come back.
        EXPECT_NE(SqliteSettings::Open(at, nullptr), nullptr);
    }
}

// A store that can be read but not written: the game plays on the stored progress in memory,
// says once that it is not saved, touches nothing on disk, and saves once it can.
TEST_F(SqliteSettingsTest, UnwritableStoreIsPlayedOnInMemory) {
    struct Case {
        const char* name;
        bool existing;
        bool readOnly;  // the file opens as on a read-only medium
        bool locked;    // another connection holds the write lock
    };
    const std::vector<Case> cases = {
        {"read-only store", true, true, false},
        {"read-only place, no store yet", false, true, false},
        {"store locked for writing by another process", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        if (c.existing) MakeStore({{"stars", 4}, {"SAVELEVEL", 9}});
        // The reference is read before the lock is taken, so it is the plain committed state of
        // the store.
        const std::map<std::string, int> before = c.existing ? DiskValues(db) : std::map<std::string, int>{};

        sqlite3* holder = nullptr;
        if (c.locked) {
            ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock and still lets others read, so the store can
            // load its values but can't write them.
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        SqliteSettings::Options options;
        options.readOnly = c.readOnly;
        // A short wait keeps the locked case quick. With retrySeconds at 0 each Commit below is a
        // real new attempt, so the unchanged message count means a repeated failure stays quiet
        // and not that no attempt was made.
        options.waitMs = 50;
        options.retrySeconds = 0;
        auto s = SqliteSettings::Open(dir, [this](const std::string& m) { messages.push_back(m); }, options);

        EXPECT_EQ(s->All(), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("not saved"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(db), std::string::npos) << messages[0];
        s->Set("stars", 5);
        s->Commit();
        s->Commit();
        EXPECT_EQ(s->Get("stars"), 5);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_TRUE(AsideFiles().empty());
        // Opening in a read-only place must not create a store where there was none.
        EXPECT_EQ(fs::exists(db), c.existing);
        if (c.existing) {
            EXPECT_EQ(DiskValues(db), before);
        }

        if (holder) {
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            // Nothing has been set since the failed commits, yet this one writes stars as 5: the
            // unsaved change was kept. SAVELEVEL still being 9 shows that the rest of the store
            // came through.
            s->Commit();
            EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 5}, {"SAVELEVEL", 9}}));
            EXPECT_EQ(messages.size(), 1u);
        }
    }
}

// A lock held for a moment at start-up (another process committing) is waited for: the game
// starts on the stored progress, not as a new player.
TEST_F(SqliteSettingsTest, StartUpWaitsForAShortExclusiveLock) {
    MakeStore({{"stars", 4}, {"SAVELEVEL", 9}});
    // The pipe lets the parent wait until the child really holds the lock; without it the parent
    // might open the store first and the test would prove nothing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        // The child opens its own connection after the fork, as SQLite connections must not be
        // carried across one.
        sqlite3* other = nullptr;
        sqlite3_open(db.c_str(), &other);
        const bool locked = sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        ssize_t unused = write(ready[1], locked ? "l" : "x", 1);
        (void)unused;
        // The lock is held well into the parent's Open, then released, so the parent succeeds only
        // if it waits instead of giving up at the first refusal.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before writing makes the read return 0
    // and the test fail, where it would otherwise hang.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(c, 'l');
    auto s = Open();
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(s->All(), (std::map<std::string, int>{{"stars", 4}, {"SAVELEVEL", 9}}));
    // No message at all: a short wait isn't trouble, and a fallback to memory would have been
    // reported.
    EXPECT_TRUE(messages.empty()) << messages.front();
    s->Set("stars", 6);
    s->Commit();
    EXPECT_EQ(DiskValues(db).at("stars"), 6);
}

// Whatever makes a write fail mid-run, its own words reach the message.
TEST_F(SqliteSettingsTest, FailedCommitNamesTheRealCause) {
    MakeStore({{"stars", 4}});
    auto s = Open();
    // The table is swapped over a second connection while the store is open. The new one has no
    // primary key, so the upsert fails at the commit and not at the opening.
    MakeDatabase(db,
                 "DROP TABLE settings; CREATE TABLE settings(key TEXT, value INTEGER);");
    s->Set("stars", 5);
    s->Commit();
    ASSERT_EQ(messages.size(), 1u);
    // "not an error" is SQLite's text for success. It would appear if the message were fetched
    // after a later call, such as a rollback, had already reset the connection's last error.
    EXPECT_EQ(messages[0].find("not an error"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("ON CONFLICT"), std::string::npos) << messages[0];
}

TEST_F(SqliteSettingsTest, RemovedFileIsWrittenAgainInFull) {
    MakeStore({{"stars", 4}});
    auto s = Open();
    // On Unix an open file lives on after its name is removed, so writes to it could succeed and
    // still vanish at exit. The commit has to notice that the path is gone.
    fs::remove(db);
    s->Set("wins", 1);
    s->Commit();
    EXPECT_TRUE(messages.empty());
    // stars was not changed in this run, yet it must be in the new file: writing just the pending
    // change would leave wins alone in it.
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 4}, {"wins", 1}}));
}

TEST_F(SqliteSettingsTest, FailedCommitIsReportedOnceAndRetried) {
    MakeStore({{"stars", 4}});
    SqliteSettings::Options options;
    options.retrySeconds = 0;
    auto s = SqliteSettings::Open(dir, [this](const std::string& m) { messages.push_back(m); }, options);
    fs::remove_all(dir);
    // A plain file under the directory's name means the store can neither open its file nor make
    // the directory again.
    WriteBytes(dir, "not a directory");

    s->Set("wins", 1);
    s->Commit();
    s->Set("wins", 2);
    s->Commit();
    // Two failed commits with different pending values, one message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(db), std::string::npos) << messages[0];
    EXPECT_EQ(s->Get("wins"), 2);
    EXPECT_EQ(ReadBytes(dir), "not a directory");

    fs::remove(dir);
    // The obstacle is gone and nothing new was set; the commit still writes the latest value, wins
    // as 2, and the recovery itself is not announced.
    s->Commit();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 4}, {"wins", 2}}));
}

// The game's end does not wait for the next retry: Flush tries at once, and what a failed commit
// left is saved; until then the store says that it is not.
TEST_F(SqliteSettingsTest, FlushAtTheEndSavesWhatAFailedCommitLeft) {
    MakeStore({{"stars", 4}});
    SqliteSettings::Options options;
    // An hour's pause puts the next ordinary retry far beyond the test, so only Flush can explain
    // a save.
    options.retrySeconds = 3600;
    auto s = SqliteSettings::Open(dir, [this](const std::string& m) { messages.push_back(m); }, options);
    EXPECT_EQ(s->SaveTrouble(), Settings::Trouble::None);
    fs::remove_all(dir);
    WriteBytes(dir, "not a directory");
    s->Set("wins", 1);
    s->Commit();
    EXPECT_NE(s->SaveTrouble(), Settings::Trouble::None);
    EXPECT_TRUE(s->Unsaved());
    fs::remove(dir);
    s->Commit();  // within the pause after a failure: no try
    EXPECT_TRUE(s->Unsaved());
    // Ignores the pause that held back the Commit just above, and clears both signs of trouble
    // once the values are in the file.
    s->Flush();
    EXPECT_FALSE(s->Unsaved());
    EXPECT_EQ(s->SaveTrouble(), Settings::Trouble::None);
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 4}, {"wins", 1}}));
}

// In a child process: no file may grow past the store's size now, so writes fail the way they
// do on a full disk (which works even as root). Returns the limit to put back for "room again".
rlimit FillTheDisk(const std::string& db) {
    // Going over the limit raises SIGXFSZ, which by default kills the process. Ignored, the signal
    // leaves the write to fail with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again later without special rights.
    small.rlim_cur = fs::file_size(db);
    setrlimit(RLIMIT_FSIZE, &small);
    return old;
}

TEST_F(SqliteSettingsTest, FullDiskKeepsTheOldFrameAndRetries) {
    MakeStore({{"stars", 4}});
    int status = 0;
    // The limit acts on the whole process and would hit GoogleTest's own output files too, so it
    // is set in a child.
    std::string failures = RunInChild(
        [&](const Check& check) {
            std::vector<std::string> seen;
            SqliteSettings::Options options;
            options.retrySeconds = 0;
            auto s = SqliteSettings::Open(dir, [&](const std::string& m) { seen.push_back(m); }, options);
            const rlimit old = FillTheDisk(db);
            // 300 keys of more than 100 bytes each come to over 30,000 bytes, meant to be more
            // than fits under a limit equal to the size of a store with one value.
            for (int i = 0; i < 300; ++i) s->Set(std::string(100, 'k') + std::to_string(i), i);
            s->Commit();
            // The second failure in a row; with no pause between tries it is a real attempt, and
            // it must not be reported again.
            s->Commit();
            check(seen.size() == 1, "expected one report, got " + std::to_string(seen.size()));
            check(s->Get(std::string(100, 'k') + "7") == 7, "pending value lost");
            setrlimit(RLIMIT_FSIZE, &old);
            // Checked before the next commit. Seeing just the old value shows that the failed
            // frame left no part of itself behind.
            check(DiskValues(db) == std::map<std::string, int>{{"stars", 4}},
                  "failed commit changed the file");
            s->Commit();
            check(seen.size() == 1, "retry reported");
            // The 300 new keys and the old "stars" make 301.
            check(DiskValues(db).size() == 301, "retry did not write");
        },
        status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(failures, "");
    EXPECT_EQ(Open()->All().size(), 301u);
    EXPECT_TRUE(messages.empty());
}

// On a disk that is already full when the game starts, the write-ahead log's index file cannot
// be made: the stored progress is still what the player gets (not a new game), said once to be
// unsaved, and saved once there is room again.
TEST_F(SqliteSettingsTest, StartOnAFullDiskPlaysTheStoredProgress) {
    MakeStore({{"stars", 4}, {"SAVELEVEL", 9}});
    // The point of the case is that this index can't be made at start-up. If closing had left one
    // behind, the opening might succeed without creating anything.
    ASSERT_FALSE(fs::exists(db + "-shm"));
    int status = 0;
    std::string failures = RunInChild(
        [&](const Check& check) {
            // The limit is set before the store is opened, unlike in
            // FullDiskKeepsTheOldFrameAndRetries, where only the commits run into it.
            const rlimit old = FillTheDisk(db);
            std::vector<std::string> seen;
            SqliteSettings::Options options;
            options.retrySeconds = 0;
            auto s = SqliteSettings::Open(dir, [&](const std::string& m) { seen.push_back(m); }, options);
            check(s->Get("SAVELEVEL") == 9 && s->Get("stars") == 4, "the stored progress was not read");
            check(seen.size() == 1, "expected one report, got " + std::to_string(seen.size()));
            if (!seen.empty()) check(seen[0].find("not saved") != std::string::npos, "report: " + seen[0]);
            // A store that can't be opened normally for want of room is not a damaged one, so it
            // must keep its name.
            check(AsideFiles().empty(), "the store was moved aside");
            s->Set("stars", 5);
            s->Commit();
            check(seen.size() == 1, "a failed retry was reported again");
            setrlimit(RLIMIT_FSIZE, &old);
            s->Commit();
            check(DiskValues(db) == std::map<std::string, int>{{"stars", 5}, {"SAVELEVEL", 9}},
                  "not saved once there was room");
        },
        status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(failures, "");
}

// On a nearly full disk the write-ahead log alone can fill it, while the values need a page or
// two: a commit that finds the disk full folds the log back into the file and goes on saving.
TEST_F(SqliteSettingsTest, ALogThatFillsTheDiskIsFoldedBackAndSavingGoesOn) {
    MakeStore({{"stars", 4}, {"SAVELEVEL", 9}});
    int status = 0;
    std::string failures = RunInChild(
        [&](const Check& check) {
            std::vector<std::string> seen;
            SqliteSettings::Options options;
            options.retrySeconds = 0;
            auto s = SqliteSettings::Open(dir, [&](const std::string& m) { seen.push_back(m); }, options);
            // Room for the file and a log of a few dozen commits, not of hundreds.
            signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            // The limit holds for each file on its own: the database and its log may each grow to
            // 96 KiB, or 98,304 bytes.
            small.rlim_cur = 96 * 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            int failed = 0;
            for (int i = 1; i <= 400; ++i) {
                s->Set("stars", 4 + i);
                s->Commit();
                // Adds one for each commit after which the store reports trouble, so the check can
                // tell how many of the 400 were affected.
                failed += s->SaveTrouble() != Settings::Trouble::None;
            }
            check(failed == 0, std::to_string(failed) + " of 400 commits failed");
            check(seen.empty(), seen.empty() ? "" : "reported: " + seen.front());
            // The last round sets 4 + 400 = 404.
            check(DiskValues(db) == std::map<std::string, int>{{"stars", 404}, {"SAVELEVEL", 9}}, "the last frame is not on disk");
        },
        status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(failures, "");
}

// A child writes A, B and C as one frame in a loop, telling each frame once its commit returned,
// and is killed at random moments; every reopen must see one whole frame, never older than the
// last one the child told of.
TEST_F(SqliteSettingsTest, KillDuringCommitLeavesOneWholeFrame) {
    // A new seed for each run spreads the kills over different moments; it goes into the trace so
    // that a failure shows which one was used.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Carried from run to run. All 20 children work on the same store, so progress must never step
    // back between them.
    int last = 0;
    for (int run = 0; run < 20; ++run) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            auto s = SqliteSettings::Open(dir, nullptr);
            // Goes on from the stored frame, or from 0 in a new store, so that frame numbers keep
            // growing across the children and can be compared.
            int frame = s->Get("A");
            // Sent once the store is open, so the delay before the kill starts there and the kill
            // falls among commits and not during the opening.
            ssize_t unused = write(ready[1], "r", 1);
            (void)unused;
            for (;;) {
                ++frame;
                for (const char* key : {"A", "B", "C"}) s->Set(key, frame);
                s->Commit();
                // Told only after Commit has returned, which is the moment the frame is promised
                // to last. So small a write to a pipe is not split, so a kill leaves no half
                // number behind.
                unused = write(ready[1], &frame, sizeof frame);
            }
        }
        // The read loop below runs until the end of the data, which comes only when no write end
        // is left: this one closed and the child dead.
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1) << "child died before opening";
        // Between 0 and 29,999 microseconds, so some kills come before the first commit and others
        // in the middle of one.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Starts from the previous run's frame: a child killed before its first commit tells
        // nothing, and the store must still hold at least that one. What was written to the pipe
        // can be read after the child is dead.
        int told = last, n = 0;
        while (read(ready[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) told = n;
        close(ready[0]);

        auto s = Open();
        ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
        ASSERT_TRUE(messages.empty()) << messages.front();
        const int a = s->Get("A");
        ASSERT_EQ(s->Get("B"), a) << "run " << run;
        ASSERT_EQ(s->Get("C"), a) << "run " << run;
        // At least, and not equal: the kill can fall after a commit but before its frame was told,
        // so a may be ahead of told.
        ASSERT_GE(a, told) << "run " << run << ": a commit that returned was lost";
        last = a;
    }
    // Without this the test would also pass if each child had been killed before it saved
    // anything.
    EXPECT_GT(last, 0) << "the child never committed";
}

// Gives `key` a value its table does not accept (text, a blob, ...), as a tampered or damaged
// file would hold it: the table's type check is taken away for one write and put back.
void Tamper(const std::string& path, const std::string& key, const std::string& literal) {
    // Put back at the end, so that the stored value is the one thing wrong with the file and the
    // table's definition gives no reason to refuse it.
    const std::string strict = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
    const std::string loose = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
    auto setSchema = [&](const std::string& sql) {
        // With writable_schema on, the table's SQL text is changed without touching its rows. The
        // definitions contain no single quotes, so they can be placed inside the literal as they
        // are.
        MakeDatabase(path, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + sql + "' WHERE name='settings';");
    };
    // The order matters: under the strict definition SQLite would refuse the value, and each step
    // runs on a new connection so that it works with the definition just written.
    setSchema(loose);
    MakeDatabase(path, "UPDATE settings SET value=" + literal + " WHERE key='" + key + "';");
    setSchema(strict);
}

// What the file holds for key, as SQLite shows it ("integer 3", "text 'x'", "null NULL").
std::string RawValue(const std::string& path, const std::string& key) {
    // Asks SQLite for type and value together, because reading the column as an int would turn
    // text into 0 and hide the difference. The result is "absent" when the file can't be opened or
    // has no such key.
    sqlite3* db = nullptr;
    std::string out = "absent";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT typeof(value) || ' ' || quote(value) FROM settings WHERE key = ?1", -1, &s,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// A stored value the game can't take as it is, and what should become of it.
struct BadValueCase {
    const char* name;
    std::string literal;      // SQL of the stored value
    std::optional<int> reads;  // what the key reads as after the mend; none: absent
};

// One value the game cannot use mends that key alone: every other key keeps its value, one line
// names it, a copy of the file as it was is kept, and the file itself is mended.
TEST_F(SqliteSettingsTest, OneBadValueMendsOnlyItsKey) {
    // Whole numbers outside the int range go to the nearer end, a real number without a fraction
    // becomes that number, and the rest lose their key. 4294967299 is 2^32 + 3, so plain
    // truncation to 32 bits would give 3; INT_MAX is expected.
    const std::vector<BadValueCase> cases = {
        {"past 32 bits by a little (not its low bits, 3)", "4294967299", INT_MAX},
        {"2^40", "1099511627776", INT_MAX},
        {"INT64 max", "9223372036854775807", INT_MAX},
        {"below 32 bits", "-4294967297", INT_MIN},
        {"INT64 min", "-9223372036854775808", INT_MIN},
        {"a whole real number", "12.0", 12},
        {"a huge real number", "1e300", INT_MAX},
        {"a fraction", "1.5", std::nullopt},
        {"text of a number", "'12'", std::nullopt},
        {"text", "'three'", std::nullopt},
        {"a blob", "x'00ff10'", std::nullopt},
        {"NULL", "NULL", std::nullopt},
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // "bad" starts as an ordinary 1, which gives Tamper a row to update.
        MakeStore({{"SAVELEVEL", 30}, {"STARS", 300}, {"numStatus", 4}, {"bad", 1}});
        Tamper(db, "bad", c.literal);
        const std::string original = RawValue(db, "bad");
        // Makes sure that the tampering took hold; otherwise the case would be testing an ordinary
        // store.
        ASSERT_NE(original, "integer 1");

        auto s = Open();
        ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
        std::map<std::string, int> expected = {{"SAVELEVEL", 30}, {"STARS", 300}, {"numStatus", 4}};
        if (c.reads) expected["bad"] = *c.reads;
        EXPECT_EQ(s->All(), expected);
        EXPECT_EQ(s->SaveTrouble(), Settings::Trouble::None);
        EXPECT_TRUE(AsideFiles().empty()) << "the whole file was moved aside";
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("\"bad\""), std::string::npos) << messages[0];
        // The copies carry ".original-" in their name and not ".corrupt-", because the store stays
        // in use; AsideFiles therefore doesn't count them.
        std::vector<std::string> copies;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.sqlite.original-", 0) == 0) copies.push_back(e.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(messages[0].find(copies[0]), std::string::npos) << messages[0];
        // The copy must hold the unusable value with its type, along with the other keys, so that
        // nothing is lost by the mend.
        EXPECT_EQ(RawValue(copies[0], "bad"), original);
        EXPECT_EQ(RawValue(copies[0], "STARS"), "integer 300");
        // No Commit has been called yet, so the opening itself wrote the mended value to the file.
        EXPECT_EQ(DiskValues(db), expected);

        // The mended file opens without a word and goes on saving.
        s->Set("STARS", 310);
        s->Commit();
        s.reset();
        messages.clear();
        s = Open();
        expected["STARS"] = 310;
        EXPECT_EQ(s->All(), expected);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// A key deleted while the file could not be written stays deleted once the whole store is
// written again.
TEST_F(SqliteSettingsTest, KeyDeletedWhileUnwritableStaysDeletedAfterTheRewrite) {
    MakeStore({{"stars", 4}, {"haveRate", 1}});
    SqliteSettings::Options options;
    options.retrySeconds = 0;
    auto s = SqliteSettings::Open(dir, [this](const std::string& m) { messages.push_back(m); }, options);
    // The file goes away for a while (and something else takes its name), then comes back.
    fs::rename(db, root + "/kept.sqlite");
    // A directory under the store's name makes the next commit fail, while the real file waits
    // elsewhere with its old rows.
    fs::create_directory(db);
    s->Delete("haveRate");
    s->Set("stars", 5);
    s->Commit();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(s->Unsaved());
    fs::remove(db);
    fs::rename(root + "/kept.sqlite", db);
    // The returned file still has the haveRate row. Writing just the values the store now holds
    // would leave that row in place and bring the key back.
    s->Commit();
    EXPECT_FALSE(s->Unsaved());
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"stars", 5}}));
}

struct SideFileCase {
    const char* name;
    std::function<void(const std::string& side, const std::string& root)> make;
};

// Something that is not the store's own file in place of its journal, log or index is moved out
// of the way without blocking, and the stored progress is played and saved as ever.
TEST_F(SqliteSettingsTest, OddSideFilesAreMovedAsideWithoutBlockingOrLosingProgress) {
    // Each kind is dangerous in its own way: opening a FIFO can block until someone writes to it,
    // a link leads writes to another file, a dangling link may create one elsewhere, and a device
    // such as /dev/zero never ends.
    const std::vector<SideFileCase> kinds = {
        {"FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"directory", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
        {"link to a file",
         [](const std::string& p, const std::string& r) {
             WriteBytes(r + "/elsewhere", "someone's file");
             fs::create_symlink(r + "/elsewhere", p);
         }},
        {"dangling link", [](const std::string& p, const std::string& r) { fs::create_symlink(r + "/nothing", p); }},
        {"link to a device", [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); }},
    };
    // Three side names times five kinds: 15 combinations, each with a new store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const SideFileCase& k : kinds) {
            SCOPED_TRACE(std::string(suffix) + " is a " + k.name);
            std::error_code ec;
            fs::remove_all(dir, ec);
            // Removed every time, so the file exists at the last check only when the link case has
            // made it in this round.
            fs::remove(root + "/elsewhere", ec);
            fs::create_directories(dir);
            MakeStore({{"SAVELEVEL", 9}, {"STARS", 90}});
            const std::string side = db + suffix;
            // Placed after MakeStore has closed the store, so the name is not in use and the next
            // opening is the first to meet the object.
            k.make(side, root);
            int status = 0;
            const std::string failures = RunInChild(
                [&](const Check& check) {
                    alarm(20);  // a blocked open ends the child instead of the suite
                    std::vector<std::string> seen;
                    auto st = SqliteSettings::Open(dir, [&](const std::string& m) { seen.push_back(m); });
                    check(st->Get("SAVELEVEL") == 9 && st->Get("STARS") == 90, "the stored progress was not read");
                    check(seen.size() == 1, "expected one line, got " + std::to_string(seen.size()));
                    if (!seen.empty()) check(seen[0].find(side) != std::string::npos, "line: " + seen[0]);
                    st->Set("SAVELEVEL", 10);
                    st->Commit();
                    check(st->SaveTrouble() == Settings::Trouble::None && !st->Unsaved(), "the win was not saved");
                },
                status);
            // A child ended by the alarm shows up here as a signal and not as an exit, which tells
            // a blocked open from a failed check.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
            EXPECT_EQ(failures, "");
            EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"SAVELEVEL", 10}, {"STARS", 90}}));
            // Only the side object is moved; the store's own file must stay where it is.
            EXPECT_TRUE(AsideFiles().empty());
            int moved = 0;
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().filename().string().rfind(std::string("settings.sqlite") + suffix + ".corrupt-", 0) == 0)
                    ++moved;
            EXPECT_EQ(moved, 1);
            if (fs::exists(root + "/elsewhere")) {
                // The link was to be renamed and not followed: the file it points to keeps its
                // bytes.
                EXPECT_EQ(ReadBytes(root + "/elsewhere"), "someone's file");
            }
        }
    }
}

// The system's file layer with every sync counted: a sync is what makes a commit survive a
// power cut.
namespace syncs {
// The system's file layer, looked up when Counting is made; calls are passed on to it.
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting{};
// Shared by all files opened through this layer, so syncs of the database, its log and its
// directory entry made through xSync add up in one number. Tests set it to 0 before the step they
// measure.
int count = 0;
// SQLite sees only a sqlite3_file pointer, so base has to be the first member for the casts to
// hold. The real layer's file object lies in the same block, right behind this struct.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};
// One table serves all the files: it holds no per-file state, as each wrapper finds its real file
// through Inner.
sqlite3_io_methods methods{};
sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

// Opens the file in the real layer and puts the forwarding table in front of it. Flags and results
// pass through unchanged, so apart from the count SQLite sees the system's behaviour.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite allocates szOsFile bytes for each file. Counting's constructor asks for enough to
    // hold File and the real object that begins here.
    file->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (rc != SQLITE_OK || !file->inner->pMethods) {
        // SQLite calls xClose after a failed open only if pMethods is set. Null tells it that
        // there is nothing to close.
        f->pMethods = nullptr;
        return rc;
    }
    const sqlite3_io_methods* m = file->inner->pMethods;
    // The version tells SQLite which methods it may call. Copying it keeps SQLite from reaching
    // the shared-memory or fetch wrappers when the real layer has none.
    methods.iVersion = m->iVersion;
    methods.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xWrite(Inner(f), b, n, o); };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Inner(f)->pMethods->xTruncate(Inner(f), n); };
    // The one wrapper that does more than forward. The sync is still carried out, so the commit
    // stays as durable as without the count.
    methods.xSync = [](sqlite3_file* f, int flags) {
        ++count;
        return Inner(f)->pMethods->xSync(Inner(f), flags);
    };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Inner(f)->pMethods->xFileSize(Inner(f), n); };
    methods.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r); };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Inner(f)->pMethods->xFileControl(Inner(f), op, a); };
    methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); };
    methods.xShmMap = [](sqlite3_file* f, int i, int n, int w, void volatile** p) { return Inner(f)->pMethods->xShmMap(Inner(f), i, n, w, p); };
    methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl); };
    methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), o, n, p); };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), o, p); };
    f->pMethods = &methods;
    return SQLITE_OK;
}

// Made the default for the life of the object.
struct Counting {
    Counting() {
        real = sqlite3_vfs_find(nullptr);
        // A full copy keeps the real layer's other functions, such as delete and access, and its
        // private data; only the name, the file size and xOpen are replaced.
        counting = *real;
        counting.zName = "counting-syncs";
        counting.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        counting.xOpen = Open;
        // The 1 makes it the default, so connections opened from now on use it without naming it;
        // those already open keep their own layer.
        sqlite3_vfs_register(&counting, 1);
    }
    ~Counting() {
        // Connections opened through the counting layer must be closed before this runs.
        // Registering the real layer again makes it the default once more.
        sqlite3_vfs_unregister(&counting);
        sqlite3_vfs_register(real, 1);
    }
};
}  // namespace syncs

// Each commit that changes something is made durable by exactly one sync (a power cut right
// after it keeps the win); one that changes nothing costs none.
TEST_F(SqliteSettingsTest, EachCommitIsSyncedOnce) {
    MakeStore({{"SAVELEVEL", 1}});
    // Declared before the store, so it is destroyed after it, and the store's connection is closed
    // while the layer is still registered.
    syncs::Counting counting;
    auto s = Open();
    ASSERT_NE(dynamic_cast<SqliteSettings*>(s.get()), nullptr);
    for (int win = 2; win <= 40; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        s->Set("SAVELEVEL", win);
        s->Set("STARS", win * 10);
        // Reset right before the commit, so syncs made by opening the store or by the previous
        // round don't count.
        syncs::count = 0;
        s->Commit();
        // None would mean that a power cut could lose the win; more than one would make each win
        // wait longer for the disk.
        EXPECT_EQ(syncs::count, 1);
        syncs::count = 0;
        s->Commit();
        s->Set("STARS", win * 10);
        s->Commit();
        // Covers two commits: one with nothing set, and one where STARS was set to the value it
        // already had.
        EXPECT_EQ(syncs::count, 0);
    }
    EXPECT_EQ(DiskValues(db), (std::map<std::string, int>{{"SAVELEVEL", 40}, {"STARS", 400}}));
}

// A copy of the game that must not use the store (another copy runs there) still reads what
// it holds: without the lock, never waiting long for a writer, and leaving every file in the
// data directory as it was, whatever state the store is in.
TEST_F(SqliteSettingsTest, AReadOnlyCopyLeavesTheStoreAsItIs) {
    // Language packs two characters into one int: 100 * 256 + 101 = 25701, a value beyond a single
    // byte.
    const std::map<std::string, int> stored{{"Language", 'd' * 256 + 'e'}, {"SAVELEVEL", 12}};
    // Maps each name to a hash of its bytes, so a file that was made, removed, renamed or changed
    // makes two listings differ. The -shm file counts by name only, and a missing directory gives
    // an empty map.
    auto listing = [this] {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            // The shared-memory index is how readers and writers meet, not part of the store.
            files[name] = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0
                              ? ""
                              : std::to_string(std::hash<std::string>{}(ReadBytes(entry.path().string())));
        }
        return files;
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        // When false, the test asks for an empty copy, except in the writer's case, where the
        // content is left unchecked.
        bool values;  // the stored values come through
    };
    // Lives outside the cases so that the running store stays open while the copy is taken; it is
    // closed at the end of the round.
    std::unique_ptr<Settings> running;
    // Above 0 only while a child holds the store. The loop uses it to choose its checks and to
    // know whether there is a process to end.
    pid_t writer = -1;
    const Case cases[] = {
        {"in use by the running copy", [&] {
             running = Open();
             for (const auto& [k, v] : stored) running->Set(k, v);
             running->Commit();
         }, true},
        {"closed", [&] { MakeStore(stored); }, true},
        {"damaged", [&] {
             fs::create_directories(dir);
             WriteBytes(db, std::string(4096, 'x'));
         }, false},
        {"cut short", [&] {
             MakeStore(stored);
             // 1500 bytes keep SQLite's 100-byte header and lose most of the content, so the file
             // still looks like a database at first sight.
             WriteBytes(db, ReadBytes(db).substr(0, 1500));
         }, false},
        {"held by a writer", [&] {
             MakeStore(stored);
             int ready[2];
             ASSERT_EQ(pipe(ready), 0);
             writer = fork();
             ASSERT_GE(writer, 0);
             if (writer == 0) {
                 close(ready[0]);
                 sqlite3* other = nullptr;
                 sqlite3_open(db.c_str(), &other);
                 // With a write-ahead log, BEGIN EXCLUSIVE alone still lets others read. Exclusive
                 // locking mode keeps readers out too, which is the state this case needs.
                 sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
                 // The change to 13 is never committed, so it is not part of the stored values.
                 const bool locked = sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE settings SET value = 13 WHERE key = 'SAVELEVEL'",
                                                  nullptr, nullptr, nullptr) == SQLITE_OK;
                 ssize_t unused = write(ready[1], locked ? "l" : "x", 1);
                 (void)unused;
                 // Twice as long as the 2 seconds allowed below, so a copy that waited for the
                 // writer to finish would fail the time check.
                 std::this_thread::sleep_for(std::chrono::seconds(4));
                 _exit(0);
             }
             close(ready[1]);
             char c = 0;
             ASSERT_EQ(read(ready[0], &c, 1), 1);
             close(ready[0]);
             ASSERT_EQ(c, 'l');
         }, false},
        {"no data directory", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a data directory; "no data directory" makes nothing and relies
        // on this line alone.
        fs::remove_all(dir);
        c.make();
        const auto before = listing();
        const auto start = std::chrono::steady_clock::now();
        // 250 is the longest wait in milliseconds that the test asks for; the limit of 2 seconds
        // below leaves ample room for a slow machine.
        const std::unique_ptr<Settings> copy = SqliteSettings::ReadOnlyCopy(dir, 250);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(listing(), before) << "nothing made, moved, mended or written";
        // An empty listing belongs to the case without a data directory, where reading must not
        // have created one.
        EXPECT_FALSE(before.empty() && fs::exists(dir)) << "no directory made";
        if (c.values) {
            EXPECT_EQ(copy->All(), stored);
        } else if (writer < 0) {
            EXPECT_TRUE(copy->All().empty());
        }
        EXPECT_LT(seconds, 2.0) << "the copy waits a moment for a writer, not until it is done";
        // Kept in memory: a change to the copy reaches nothing on disk.
        copy->Set("SAVELEVEL", 99);
        // Flush is the call that tries hardest to save, so an unchanged listing after it shows
        // that the copy has no way to the disk.
        copy->Flush();
        EXPECT_EQ(listing(), before);
        if (writer > 0) {
            // Ends the writer without waiting out its sleep; waitpid then collects it, so its lock
            // is gone before the next case removes the directory.
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
            writer = -1;
        }
        running.reset();
    }
}

// The directory comes from the game's own variable, then the XDG one, then HOME, then the
// account's home. In a case nullptr means unset and "" means set but empty, and both lead on to
// the next choice.
TEST(DefaultDataDir, FollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/games/fp", "/xdg", "/home/u", "/games/fp"},
        {nullptr, "/xdg", "/home/u", "/xdg/facepuzzle"},
        {"", "", "/home/u", "/home/u/.local/share/facepuzzle"},
        // No home in the environment: the account's, not the directory the game started in.
        {nullptr, nullptr, nullptr, std::string(getpwuid(getuid())->pw_dir) + "/.local/share/facepuzzle"},
        // Relative places would follow the directory the game is started in: ignored.
        {nullptr, "xdg/rel", "/home/u", "/home/u/.local/share/facepuzzle"},
        {nullptr, "", "home/rel", std::string(getpwuid(getuid())->pw_dir) + "/.local/share/facepuzzle"},
        {"own/rel", "xdg/rel", "home/rel", "own/rel"},  // the game's own variable is asked for by name
    };
    const char* names[] = {"FACEPUZZLE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    // Keeps "unset" apart from "empty", so each variable can be put back exactly as it was. The
    // text is copied because a pointer from getenv may no longer hold after setenv.
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names)
        saved.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    for (const auto& c : cases) {
        // In the same order as `names`, since the loop pairs the two arrays by index.
        const char* values[] = {c.own, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        // An EXPECT and not an ASSERT, so a failing case doesn't leave early and skip the
        // restoring below. DefaultDataDir must read the environment on each call, as the variables
        // change between cases in one process.
        EXPECT_EQ(engine::DefaultDataDir(), c.expected);
    }
    // Later tests in the same process see the environment they would have had without this one.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
