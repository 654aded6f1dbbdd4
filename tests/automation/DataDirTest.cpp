// The files of the data directory and the files the game writes, against a second copy of the
// game, FIFOs, devices and dump paths that point at the store.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "AutomationSupport.h"
#include "GameProcess.h"
#include "engine/Files.h"
#include "engine/SqliteSettings.h"

using autotest::GameProcess;
using autotest::Lines;
using autotest::ReadText;
using autotest::RunGame;
using autotest::TempDir;
using autotest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Whether some process holds the data directory's lock.
bool LockHeld(const std::string& dir) {
    // Opened without O_CREAT, so probing never makes the file, and a missing one counts as not
    // held. The non-blocking flock fails while another open of the file has the lock; when it
    // succeeds instead, close gives the lock straight back.
    const int fd = open((dir + "/" + engine::DirectoryLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

// The stored values, as the game reads them.
std::map<std::string, int> StoreValues(const std::string& data) {
    return engine::SqliteSettings::Open(data, nullptr)->All();
}

// Whatever is in the lock file's place, a second copy never writes the first one's store.
struct LockPlaceCase {
    const char* name;
    void (*setUp)(const std::string& lockPath);
    // The first copy runs without root's right to write any file (so it can only read the lock
    // file and writes no number into it).
    bool firstReadsOnly = false;
};
void PrintTo(const LockPlaceCase& c, std::ostream* os) { *os << c.name; }

class SecondCopy : public ::testing::TestWithParam<LockPlaceCase> {};

TEST_P(SecondCopy, StopsWithOneLineAndTouchesNothing) {
    TempDir t;
    const std::string data = t / "data";
    std::string out;
    ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "2", "--seed", "3"}, t / "warm.txt", out), 0) << out;
    const auto before = StoreValues(data);
    ASSERT_FALSE(before.empty());
    const std::string lockPath = data + "/" + engine::DirectoryLock::kFileName;
    fs::remove(lockPath);
    GetParam().setUp(lockPath);

    // The first copy runs until it is killed.
    GameProcess first({"--headless", "--data-dir", data, "--frames", "5184000"}, t / "first.txt",
                      GetParam().firstReadsOnly ? std::function<bool()>(autotest::DropFileOverrides)
                                                : std::function<bool()>());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LockHeld(data) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(LockHeld(data)) << ReadText(t / "first.txt");

    const int rc = RunGame({"--headless", "--data-dir", data, "--autoplay", "3", "--dump", t / "second.json"},
                           t / "second.txt", out, 120);
    EXPECT_EQ(rc, 4);
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("another copy of the game"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(data), std::string::npos) << lines[0];
    // The copy that runs, never a number an earlier copy left in the file.
    EXPECT_NE(lines[0].find("(process " + std::to_string(first.Pid()) + ")"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("999999"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(t / "second.json"));
    EXPECT_TRUE(first.Kill()) << "the first copy ended by itself";
    EXPECT_EQ(StoreValues(data), before);

    // The lock goes with the process that held it.
    EXPECT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "1"}, t / "third.txt", out), 0) << out;
}

const LockPlaceCase kLockPlaces[] = {
    {"LockFile", [](const std::string&) {}},
    {"DirectoryInItsPlace", [](const std::string& p) { fs::create_directory(p); }},
    {"FifoInItsPlace", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"ReadOnlyLockFileWithAStaleNumber",
     [](const std::string& p) {
         WriteFile(p, "999999\n");
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(DataDir, SecondCopy, ::testing::ValuesIn(kLockPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock that cannot be taken (a link in its place, a file this account cannot open) is not
// skipped: the game says so, plays on what the store holds, writes nothing there, and its exit
// status says that the progress it made is not saved.
struct UnusableLockCase {
    const char* name;
    void (*setUp)(const std::string& lockPath, const std::string& elsewhere);
    bool asAnotherUser = false;  // runs without root's right to open any file
};
void PrintTo(const UnusableLockCase& c, std::ostream* os) { *os << c.name; }

class UnusableLock : public ::testing::TestWithParam<UnusableLockCase> {};

TEST_P(UnusableLock, PlaysWithoutWritingAndSaysSo) {
    TempDir t;
    const std::string data = t / "data", elsewhere = t / "elsewhere";
    std::string out;
    ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "2", "--seed", "3"}, t / "warm.txt", out), 0) << out;
    const auto before = StoreValues(data);
    const std::string lockPath = data + "/" + engine::DirectoryLock::kFileName;
    fs::remove(lockPath);
    GetParam().setUp(lockPath, elsewhere);
    const bool hadElsewhere = fs::exists(elsewhere);
    const std::string elsewhereBytes = hadElsewhere ? ReadText(elsewhere) : "";

    const int rc = RunGame({"--headless", "--data-dir", data, "--autoplay", "2", "--dump", t / "run.json"}, t / "run.txt",
                           out, 120,
                           GetParam().asAnotherUser ? std::function<bool()>(autotest::DropFileOverrides)
                                                    : std::function<bool()>());
    EXPECT_EQ(rc, 5) << out;
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_NE(lines[0].find("cannot lock the data directory"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(lockPath), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("another --data-dir"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("not saved"), std::string::npos) << lines[1];
    // It played (two more wins in its dump) and wrote none of them.
    const auto dump = nlohmann::json::parse(ReadText(t / "run.json"));
    EXPECT_EQ(dump["settings"]["SAVELEVEL"].get<int>(), before.at("SAVELEVEL") + 2);
    EXPECT_EQ(StoreValues(data), before);
    EXPECT_EQ(fs::exists(elsewhere), hadElsewhere);
    if (hadElsewhere) {
        EXPECT_EQ(ReadText(elsewhere), elsewhereBytes);
    }
}

const UnusableLockCase kUnusableLocks[] = {
    {"LinkToAFile",
     [](const std::string& p, const std::string& e) {
         WriteFile(e, "someone else's file");
         fs::create_symlink(e, p);
     }},
    {"DanglingLink", [](const std::string& p, const std::string& e) { fs::create_symlink(e, p); }},
    {"AnotherUsersFile",
     [](const std::string& p, const std::string&) {
         WriteFile(p, "");
         fs::permissions(p, fs::perms::none);
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(DataDir, UnusableLock, ::testing::ValuesIn(kUnusableLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves that keep failing are not dropped without a word: the game retries while it runs and
// once more at its end, and its exit status says that progress was left unsaved.
TEST(DataDir, ProgressLeftUnsavedEndsWithItsOwnStatus) {
    struct Case {
        const char* name;
        // Runs in the game's process before it starts (a full disk), or null.
        std::function<bool(const std::string& store)> inChild;
        bool holdStore;  // another process holds the store in an exclusive transaction
        std::string inLine;
    };
    const std::vector<Case> cases = {
        {"store held by another program", nullptr, true, "another program holds the settings file"},
        {"full disk",
         [](const std::string& store) {
             signal(SIGXFSZ, SIG_IGN);
             rlimit small{};
             getrlimit(RLIMIT_FSIZE, &small);
             small.rlim_cur = fs::file_size(store);
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         false, "the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        const std::string data = t / "data", store = data + "/settings.sqlite";
        std::string out;
        ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "2", "--seed", "3"}, t / "warm.txt", out), 0) << out;
        const auto before = StoreValues(data);
        int ready[2], release[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(release), 0);
        pid_t holder = -1;
        if (c.holdStore) {
            holder = fork();
            if (holder == 0) {
                sqlite3* db = nullptr;
                sqlite3_open(store.c_str(), &db);
                const bool held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
                ssize_t n = write(ready[1], held ? "h" : "x", 1);
                char ch;
                n = read(release[0], &ch, 1);
                (void)n;
                _exit(0);
            }
            char ch = 0;
            ASSERT_EQ(read(ready[0], &ch, 1), 1);
            ASSERT_EQ(ch, 'h');
        }
        // (The full disk takes the dump too.)
        std::vector<std::string> args = {"--headless", "--data-dir", data, "--autoplay", "3", "--seed", "4"};
        if (!c.inChild) args.insert(args.end(), {"--dump", t / "run.json"});
        const int rc = RunGame(args, t / "run.txt", out, 120,
                               c.inChild ? std::function<bool()>([&] { return c.inChild(store); }) : std::function<bool()>());
        if (holder > 0) {
            ssize_t n = write(release[1], "r", 1);
            (void)n;
            waitpid(holder, nullptr, 0);
        }
        for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
        EXPECT_EQ(rc, 5) << out;
        const auto lines = Lines(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("progress made in this run is not saved"), std::string::npos) << out;
        EXPECT_NE(lines.back().find(c.inLine), std::string::npos) << out;
        if (!c.inChild) {
            EXPECT_GT(nlohmann::json::parse(ReadText(t / "run.json"))["settings"]["STARS"].get<int>(), before.at("STARS"));
        }
        EXPECT_EQ(StoreValues(data), before);
    }
}

// One way to put something awkward where the game writes. setUp runs once the data directory and
// its store exist, and what it returns is added to the command line.
struct FileCase {
    const char* name;
    std::function<std::vector<std::string>(TempDir&, const std::string& data)> setUp;  // returns extra args
    int exitCode;
    std::string inLine;  // the one line says this; empty: no output at all
};

TEST(DataDir, FilesTheGameWritesNeverBlockNorOverwriteTheStore) {
    const std::vector<FileCase> cases = {
        {"event record is a FIFO",
         [](TempDir&, const std::string& data) {
             fs::remove(data + "/sdk-events.jsonl");
             EXPECT_EQ(mkfifo((data + "/sdk-events.jsonl").c_str(), 0644), 0);
             return std::vector<std::string>{};
         },
         0, "sdk-events.jsonl cannot be used (a FIFO is in its place)"},
        {"--dump is the store",
         [](TempDir&, const std::string& data) {
             return std::vector<std::string>{"--dump", data + "/settings.sqlite"};
         },
         2, "is the settings store"},
        {"--dump is the store by another path",
         [](TempDir& t, const std::string& data) {
             fs::create_directory_symlink(data, t / "link");
             return std::vector<std::string>{"--dump", t / "link/../data/./settings.sqlite"};
         },
         2, "is the settings store"},
        {"a script's dump is the store",
         [](TempDir& t, const std::string& data) {
             WriteFile(t / "s.txt", "0.5 dump " + data + "/settings.sqlite\n");
             return std::vector<std::string>{"--script", t / "s.txt"};
         },
         2, "script line 1: dump"},
        {"--dump a link to the store's log, made when the game writes it",
         [](TempDir& t, const std::string& data) {
             fs::create_symlink(data + "/settings.sqlite-wal", t / "log-link.json");
             return std::vector<std::string>{"--dump", t / "log-link.json"};
         },
         1, "a symbolic link is in its place"},
        {"a script's dump through a link to the store's index",
         [](TempDir& t, const std::string& data) {
             fs::create_symlink(data + "/settings.sqlite-shm", t / "shm-link.json");
             WriteFile(t / "s.txt", "0.5 dump " + (t / "shm-link.json") + "\n");
             return std::vector<std::string>{"--script", t / "s.txt"};
         },
         1, "a symbolic link is in its place"},
        {"--dump into a FIFO nobody reads",
         [](TempDir& t, const std::string&) {
             EXPECT_EQ(mkfifo((t / "fifo").c_str(), 0644), 0);
             return std::vector<std::string>{"--dump", t / "fifo"};
         },
         1, "a FIFO with no reader"},
        {"--dump onto a directory",
         [](TempDir& t, const std::string&) {
             fs::create_directory(t / "adir");
             return std::vector<std::string>{"--dump", t / "adir"};
         },
         1, "cannot write the dump to"},
        {"--dump onto a full device",
         [](TempDir&, const std::string&) { return std::vector<std::string>{"--dump", "/dev/full"}; },
         1, "No space left on device"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir t;
        const std::string data = t / "data", store = data + "/settings.sqlite";
        std::string out;
        ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--frames", "1"}, t / "warm.txt", out), 0) << out;
        const std::string before = ReadText(store);
        std::vector<std::string> args = {"--headless", "--data-dir", data, "--frames", "60"};
        for (auto& a : c.setUp(t, data)) args.push_back(a);
        EXPECT_EQ(RunGame(args, t / "out.txt", out, 120), c.exitCode) << out;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_NE(lines[0].find(c.inLine), std::string::npos) << lines[0];
        // Refused before the store was opened: not a byte of it changed.
        EXPECT_TRUE(c.exitCode != 2 || ReadText(store) == before);
        EXPECT_EQ(ReadText(store).compare(0, 15, "SQLite format 3"), 0);
        // The next start finds the store whole.
        EXPECT_EQ(RunGame({"--headless", "--data-dir", data, "--frames", "1"}, t / "next.txt", out), 0) << out;
        EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    }
}

}  // namespace
