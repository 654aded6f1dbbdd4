// The files of the data directory and the files the game writes, against a second copy of the
// game, FIFOs, devices and dump paths that point at the store.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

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
};
void PrintTo(const LockPlaceCase& c, std::ostream* os) { *os << c.name; }

class SecondCopy : public ::testing::TestWithParam<LockPlaceCase> {};

// A finished run fills the store, a long run then holds the lock, and a further run on the same
// directory has to give up. The stored values are compared across all of that.
TEST_P(SecondCopy, StopsWithOneLineAndTouchesNothing) {
    TempDir t;
    const std::string data = t / "data";
    std::string out;
    ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "2", "--seed", "3"}, t / "warm.txt", out), 0) << out;
    const auto before = StoreValues(data);
    // With no stored values the comparison at the end would prove nothing.
    ASSERT_FALSE(before.empty());
    const std::string lockPath = data + "/" + engine::DirectoryLock::kFileName;
    // create_directory and mkfifo in the cases need the path to be free.
    fs::remove(lockPath);
    GetParam().setUp(lockPath);

    // The first copy runs until it is killed.
    GameProcess first({"--headless", "--data-dir", data, "--frames", "100000000"}, t / "first.txt");
    // The constructor returns right after the fork, before the child has taken the lock. Without
    // this wait the second copy could get there first and run normally.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LockHeld(data) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(LockHeld(data)) << ReadText(t / "first.txt");

    // A second copy that waited for the lock instead of giving up would be killed after 120
    // seconds and return -1, which fails the check for 4.
    const int rc = RunGame({"--headless", "--data-dir", data, "--autoplay", "3", "--dump", t / "second.json"},
                           t / "second.txt", out, 120);
    EXPECT_EQ(rc, 4);
    const auto lines = Lines(out);
    // Standard output and error share one file, so this bounds both together; Lines has already
    // dropped empty lines.
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("another copy of the game"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(data), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(t / "second.json"));
    // Kill tells whether the process was still running, so this shows the first copy was alive
    // throughout the second one's run. It also has to come before the third run, which needs the
    // lock.
    EXPECT_TRUE(first.Kill()) << "the first copy ended by itself";
    EXPECT_EQ(StoreValues(data), before);

    // The lock goes with the process that held it.
    EXPECT_EQ(RunGame({"--headless", "--data-dir", data, "--autoplay", "1"}, t / "third.txt", out), 0) << out;
}

const LockPlaceCase kLockPlaces[] = {
    {"LockFile", [](const std::string&) {}},
    {"DirectoryInItsPlace", [](const std::string& p) { fs::create_directory(p); }},
    {"FifoInItsPlace", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
};
INSTANTIATE_TEST_SUITE_P(DataDir, SecondCopy, ::testing::ValuesIn(kLockPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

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
             // mkfifo fails when the name is taken, so any record from the first run goes first;
             // fs::remove does not mind a missing file.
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
             // Resolved by the file system, link leads to data, .. to the directory above it, and
             // data/./settings.sqlite back to the store. The text differs from the store's path,
             // so comparing strings would not catch it.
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
        {"--dump into a FIFO nobody reads",
         [](TempDir& t, const std::string&) {
             // A plain open of a FIFO for writing blocks until a reader comes; a game that did so
             // would run into the 120 second limit and return -1 instead of 1.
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
        // For exit codes 0 and 1 the bytes may differ, so only the header text that starts a
        // SQLite 3 file is checked: still there, it shows no dump was written over the store.
        EXPECT_EQ(ReadText(store).compare(0, 15, "SQLite format 3"), 0);
    }
}

}  // namespace
