// The game as a process under abuse: killed at random moments of an autoplay run and started
// again on the same data directory; started on a damaged store, on damaged content and with a
// bad script. It must always start (or stop with one clear line), never crash and never hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <tuple>

#include "AutomationSupport.h"
#include "GameProcess.h"
#include "automation/GameSession.h"
#include "engine/SqliteSettings.h"
#include "progression/Status.h"

using autotest::GameProcess;
using autotest::Lines;
using autotest::Parse;
using autotest::ReadJson;
using autotest::RunGame;
using autotest::TempDir;
using autotest::WriteFile;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// What a win stores in one commit: the level counters and the stars.
using Counters = std::tuple<int, int, int, int>;
using IqStatus = std::pair<int, int>;

Counters CountersOf(const json& settings) {
    auto get = [&](const char* k) { return settings.contains(k) ? settings[k].get<int>() : 0; };
    return {get("SAVELEVEL"), get("SAVEBONUSLEVEL"), get("SAVEVALENTINE"), get("STARS")};
}
IqStatus IqOf(const json& settings) {
    auto get = [&](const char* k) { return settings.contains(k) ? settings[k].get<int>() : 0; };
    return {get("numStatus"), get("perCurStatus")};
}

// One uninterrupted autoplay in memory: the counters stored by each win, and the IQ status once
// that win has been paid (index 0: nothing won yet).
struct Reference {
    std::vector<Counters> counters;
    std::vector<IqStatus> iq;
};

Reference PlayReference(int wins) {
    automation::SessionSetup setup;
    auto store = std::make_unique<engine::MemorySettings>();
    engine::MemorySettings* values = store.get();
    setup.settings = std::move(store);
    automation::GameSession s(Parse({"--headless", "--seed", "1", "--autoplay", std::to_string(wins)}), std::move(setup));
    EXPECT_TRUE(s.Start());
    Reference r{{Counters{0, 0, 0, 0}}, {IqStatus{0, 0}}};
    auto settings = [&] {
        json j;
        for (auto& [k, v] : values->values) j[k] = v;
        return j;
    };
    while (!s.Done()) {
        s.Frame(1.f / 60);
        const json now = settings();
        if (CountersOf(now) != r.counters.back()) {
            r.counters.push_back(CountersOf(now));
            r.iq.push_back(IqOf(now));
        }
        r.iq.back() = IqOf(now);  // the status is paid a little after the counters
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
    return r;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

TEST(Reliability, KilledAtRandomMomentsItRestartsOnTheCountersOfAWonLevel) {
    const int kills = EnvInt("FP_KILLS", 50);
    TempDir dir;
    const std::string data = dir / "data";
    std::mt19937 rng(777);

    // Each run would go on for a long time; it is killed within its first fifth of a second, at
    // start-up, in play, in the middle of a frame's commit or of a win. Then the game is started
    // again on the same directory and its stored state read.
    std::vector<json> after;
    int interrupted = 0;
    for (int k = 1; k <= kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        {
            const std::string record = data + "/" + automation::GameSession::kSdkRecordFile;
            std::error_code ec;
            const auto recorded = fs::exists(record, ec) ? fs::file_size(record, ec) : 0;
            GameProcess p({"--headless", "--data-dir", data, "--seed", std::to_string(k), "--autoplay", "100000"},
                          dir / "run.txt");
            // Every other run is first let through its start-up (its level started is recorded), so
            // that some play happens between kills however slow the machine or the build is.
            if (k % 2 == 0) {
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (std::chrono::steady_clock::now() < give_up &&
                       !(fs::exists(record, ec) && fs::file_size(record, ec) > recorded))
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(std::uniform_real_distribution<double>(0, 0.2)(rng)));
            if (p.Kill()) ++interrupted;
        }
        const std::string dump = dir / "after.json";
        std::string out;
        ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--frames", "1", "--dump", dump}, dir / "after.txt", out, 120),
                  0)
            << out;
        EXPECT_EQ(out, "") << "a kill must not damage the store";
        after.push_back(ReadJson(dump)["settings"]);
    }
    EXPECT_EQ(interrupted, kills) << "every kill hits a running game";

    // What one uninterrupted run stores win after win.
    int most = 0;
    for (const json& s : after) most = std::max(most, std::get<0>(CountersOf(s)) + std::get<1>(CountersOf(s)));
    ASSERT_GT(most, 5) << "the runs made progress between kills";
    const Reference ref = PlayReference(most + 1);

    const int kTopTitle = static_cast<int>(Status()._textStatus.size()) - 1;
    IqStatus lastIq{0, 0};
    for (size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE("after kill " + std::to_string(k + 1));
        const Counters c = CountersOf(after[k]);
        auto it = std::find(ref.counters.begin(), ref.counters.end(), c);
        ASSERT_NE(it, ref.counters.end()) << "stored counters of no won level: " << after[k].dump();
        const size_t won = static_cast<size_t>(it - ref.counters.begin());
        // The status is paid a second after the counters, in frames of its own: a kill in that
        // second loses the raise, so it may lag behind, but it never runs ahead and never drops.
        // (On the last title the percentage starts again at 0 each time it reaches 100.)
        const IqStatus iq = IqOf(after[k]);
        if (iq.first < kTopTitle) {
            EXPECT_LE(iq, ref.iq[won]) << "IQ status " << iq.first << "/" << iq.second << " after " << won << " wins";
            EXPECT_GE(iq, lastIq);
        } else {
            EXPECT_EQ(iq.first, kTopTitle);
        }
        lastIq = iq;
    }
}

// A store made by a short real run, so there is a file to damage.
void MakeStore(const std::string& data) {
    std::string out;
    ASSERT_EQ(RunGame({"--headless", "--data-dir", data, "--seed", "1", "--autoplay", "1"}, data + ".out", out), 0) << out;
    ASSERT_TRUE(fs::exists(fs::path(data) / engine::SqliteSettings::kFileName));
}

TEST(Reliability, ADamagedStoreGivesOneClearMessageAndAFreshStart) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> damage;  // returns the --data-dir to use
        bool keepsDamagedFile;
    };
    const std::string file = engine::SqliteSettings::kFileName;
    const Case cases[] = {
        {"truncated",
         [&](const std::string& d) {
             const std::string data = d + "/data";
             MakeStore(data);
             fs::resize_file(data + "/" + file, fs::file_size(data + "/" + file) / 2);
             return data;
         },
         true},
        {"random bytes",
         [&](const std::string& d) {
             const std::string data = d + "/data";
             fs::create_directories(data);
             std::mt19937 rng(5);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(rng());
             WriteFile(data + "/" + file, bytes);
             return data;
         },
         true},
        {"a directory in its place",
         [&](const std::string& d) {
             const std::string data = d + "/data";
             fs::create_directories(data + "/" + file);
             return data;
         },
         false},
        {"a data directory that cannot be made",
         [&](const std::string& d) {
             WriteFile(d + "/plainfile", "not a directory");
             return d + "/plainfile/data";
         },
         false},
        {"a read-only data directory",
         [&](const std::string& d) {
             const std::string data = d + "/data";
             fs::create_directories(data);
             chmod(data.c_str(), 0555);
             return data;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string data = c.damage(dir.str());
        std::string out;
        // Root ignores a directory's permissions unless it gives up that right, as the game's
        // process does here.
        const int rc = RunGame({"--headless", "--data-dir", data, "--seed", "2", "--autoplay", "1", "--dump",
                                dir / "dump.json"},
                               dir / "out.txt", out, 60, autotest::DropFileOverrides);
        // A damaged file is moved aside and the fresh store saves; where nothing can be saved, a
        // last line and the exit status say that the win is lost.
        EXPECT_EQ(rc, c.keepsDamagedFile ? 0 : 5) << out;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), c.keepsDamagedFile ? 1u : 2u) << out;
        EXPECT_EQ(lines[0].rfind("facepuzzle: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(data), std::string::npos) << "names the place: " << lines[0];
        if (!c.keepsDamagedFile) {
            EXPECT_NE(lines[1].find("progress made in this run is not saved"), std::string::npos) << lines[1];
        }
        const json d = ReadJson(dir / "dump.json");
        EXPECT_EQ(d["settings"]["SAVELEVEL"], 1) << "played on from a fresh store";
        if (std::string(c.name) == "a directory in its place") {
            EXPECT_TRUE(fs::is_directory(data + "/" + file)) << "left alone";
        }
        if (c.keepsDamagedFile) {
            int aside = 0;
            for (auto& e : fs::directory_iterator(data))
                if (e.path().filename() != file && e.path().filename().string().rfind(file, 0) == 0) ++aside;
            EXPECT_EQ(aside, 1) << "the damaged store is kept aside, not overwritten";
        }
    }
}

TEST(Reliability, DamagedContentStopsStartUpWithOneLineNamingTheFault) {
    struct Case {
        const char* name;
        std::function<void(json&)> damage;  // on lines.json
        const char* expect;                 // in the message
    };
    const Case cases[] = {
        {"an unknown picture", [](json& j) { j["levels"][1]["f"][0] = "no_such_picture"; }, "no_such_picture"},
        {"a wrong list size", [](json& j) { j["levels"][2]["s"].erase(0); }, "level 3"},
        {"fewer than three pictures",
         [](json& j) {
             j["levels"][0]["f"] = json::array({"dog", "cat"});
             j["levels"][0]["s"] = json::array({"bone", "fish"});
         },
         "level 1"},
    };
    auto copyContent = [](const std::string& to) {
        fs::copy(FP_CONTENT_DIR, to, fs::copy_options::recursive);
        fs::permissions(to, fs::perms::owner_all, fs::perm_options::add);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string content = dir / "content";
        copyContent(content);
        json j = ReadJson(content + "/lines.json");
        c.damage(j);
        WriteFile(content + "/lines.json", j.dump(1));
        std::string out;
        EXPECT_EQ(RunGame({"--headless", "--data-dir", dir / "data", "--content", content, "--frames", "5"},
                          dir / "out.txt", out, 120),
                  2);
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0].rfind("facepuzzle: content error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("lines.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is stored by a start that stops";
    }
    // Bad JSON, cut off half-way.
    TempDir dir;
    const std::string content = dir / "content";
    copyContent(content);
    const std::string text = autotest::ReadText(content + "/lines.json");
    WriteFile(content + "/lines.json", text.substr(0, text.size() / 2));
    std::string out;
    EXPECT_EQ(RunGame({"--headless", "--content", content, "--data-dir", dir / "data", "--frames", "5"}, dir / "o.txt",
                      out, 120),
              2);
    ASSERT_EQ(Lines(out).size(), 1u) << out;
    EXPECT_NE(out.find("lines.json"), std::string::npos) << out;
}

TEST(Reliability, ABadCommandLineOrScriptStopsBeforeTheRunStarts) {
    TempDir dir;
    WriteFile(dir / "bad.txt", "# taps\n0.5 tap 100 100\n1 tap 100\n");
    WriteFile(dir / "held.txt", "0 down 10 10\r\n1 down 20 20\r\n2 up 20 20\r\n");
    // Far more than a line may hold, and no line end: read in pieces, refused at its bound.
    WriteFile(dir / "long.txt", "0 quit\n0 " + std::string(50'000'000, 'x'));
    fs::create_directory(dir / "adir");
    {
        std::ofstream many(dir / "many.txt");
        for (int i = 0; i <= 1'000'000; ++i) many << "0 key a\n";
    }
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "bad.txt"},
         "facepuzzle: script line 3: tap needs X Y, got 1 value"},
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "missing.txt"},
         "facepuzzle: script " + (dir / "missing.txt") + ": cannot read it (No such file or directory)"},
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "adir"},
         "facepuzzle: script " + (dir / "adir") + ": is a directory, not a file"},
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "held.txt"},
         "facepuzzle: script line 2: down while the pointer is still held from the down on line 1; release it "
         "with up first"},
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "long.txt"},
         "facepuzzle: script line 2: longer than 4096 bytes"},
        {{"--headless", "--data-dir", dir / "data", "--script", dir / "many.txt"},
         "facepuzzle: script line 1000001: more than 1000000 commands; split the run"},
        {{"--headless", "--data-dir", dir / "data"},
         "facepuzzle: nothing would end this headless run; give --script, --autoplay, --frames or --seconds (see --help)"},
        {{"--headless", "--frames", "ten"}, "facepuzzle: --frames needs a whole number of frames from 1 to 5184000 (one day of game time), got \"ten\""},
    };
    for (auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::string out;
        EXPECT_EQ(RunGame(args, dir / "out.txt", out, 120), 2);
        EXPECT_EQ(out, message + "\n");
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
    std::string out;
    EXPECT_EQ(RunGame({"--help"}, dir / "help.txt", out, 120), 0);
    EXPECT_NE(out.find("T drag X1 Y1 X2 Y2 S"), std::string::npos);
}

}  // namespace
