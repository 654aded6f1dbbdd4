// The daily puzzle and the album through the automation interface: --today, --autoplay-daily and
// the dump's "daily" and "album", on real data directories.
#include <gtest/gtest.h>

#include <set>

#include "AutomationSupport.h"
#include "automation/Dump.h"
#include "engine/SqliteSettings.h"
#include "progression/DailyRule.h"

namespace {

using nlohmann::json;

struct Outcome {
    int exit = 0;
    json dump;
};

// One run of the game to its end on that data directory; the dump of its last frame.
Outcome Play(const std::string& dataDir, std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--seed", "3", "--ads", "never", "--data-dir", dataDir});
    automation::GameSession s(autotest::Parse(args));
    Outcome r;
    if (!s.Start()) {
        r.exit = s.ExitCode();
        return r;
    }
    while (!s.Done()) s.Frame(1.f / 60);
    r.exit = s.ExitCode();
    r.dump = automation::DumpState(s.world(), 0);
    return r;
}

std::string Date(int32_t day) { return daily::FormatDate(day); }

TEST(DailyAutomationTest, OneDayGivesEveryPlayerOnePuzzleAndDaysDiffer) {
    // From the first day of a block of eight (one day of each kind) on.
    int32_t first = *daily::ParseDate("2027-02-20");
    first -= first % 8;
    std::string lastKind;
    std::set<std::string> kinds, puzzles;
    for (int32_t day = first; day < first + 10; ++day) {
        SCOPED_TRACE(Date(day));
        autotest::TempDir a, b;
        const Outcome ra = Play(a.str(), {"--today", Date(day), "--frames", "3"});
        const Outcome rb = Play(b.str(), {"--today", Date(day), "--frames", "3", "--seed", "99"});
        ASSERT_EQ(ra.exit, 0);
        const json& da = ra.dump["daily"];
        EXPECT_EQ(da["date"], Date(day));
        EXPECT_EQ(da, rb.dump["daily"]);
        EXPECT_FALSE(da["done"].get<bool>());
        EXPECT_EQ(da["streak"], 0);
        EXPECT_GE(da["level"].get<int>(), 1);
        ASSERT_FALSE(da["object"].get<std::string>().empty());
        EXPECT_NE(da["kind"], lastKind);
        lastKind = da["kind"];
        kinds.insert(lastKind);
        puzzles.insert(da["object"].get<std::string>());
    }
    // Eight kinds: a block of eight days meets each of them, each day another level.
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_GE(puzzles.size(), 8u);
}

TEST(DailyAutomationTest, TheAutoplayerWinsTodaysPuzzleOnceAndTheStreakGrows) {
    autotest::TempDir dir;
    // A day of line-joining, the first kind of the table: its pictures go into the album.
    int32_t day = *daily::ParseDate("2027-02-20");
    while (daily::KindSlot(day, 8) != 0) ++day;
    Outcome r = Play(dir.str(), {"--today", Date(day), "--autoplay-daily"});
    EXPECT_EQ(r.dump["daily"]["kind"], "lines");
    ASSERT_EQ(r.exit, 0);
    EXPECT_TRUE(r.dump["daily"]["done"].get<bool>());
    EXPECT_EQ(r.dump["daily"]["streak"], 1);
    EXPECT_FALSE(r.dump["daily"]["playing"].get<bool>());
    const json& st = r.dump["settings"];
    EXPECT_EQ(st["dailyWon"], day);
    EXPECT_EQ(st["STARS"], 30);
    // The main sequence was never won, so none of its counters was stored or reported.
    EXPECT_FALSE(st.contains("SAVELEVEL"));
    EXPECT_EQ(autotest::CountSdk(r.dump, "LevelCompleted"), 0);
    EXPECT_GT(r.dump["album"]["found"].get<int>(), 0) << "a won daily puzzle fills the album";

    // The same day again: nothing to play, nothing paid.
    r = Play(dir.str(), {"--today", Date(day), "--autoplay-daily"});
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(r.dump["settings"]["STARS"], 30);
    bool said = false;
    for (const auto& line : r.dump["log"]) said = said || line.get<std::string>().find("won already") != std::string::npos;
    EXPECT_TRUE(said);

    // The next day, then a main level after it.
    r = Play(dir.str(), {"--today", Date(day + 1), "--autoplay-daily", "--autoplay", "1"});
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(r.dump["daily"]["streak"], 2);
    EXPECT_EQ(r.dump["settings"]["STARS"], 70);
    EXPECT_EQ(r.dump["settings"]["SAVELEVEL"], 1);
}

TEST(DailyAutomationTest, TheAlbumFillsSurvivesARestartAndADamagedEntry) {
    autotest::TempDir dir;
    Outcome r = Play(dir.str(), {"--autoplay", "4"});
    ASSERT_EQ(r.exit, 0);
    const int found = r.dump["album"]["found"];
    EXPECT_GE(found, 9) << "four won levels of three or more pairs";
    EXPECT_GT(r.dump["album"]["total"].get<int>(), 300);
    int themed = 0;
    for (const auto& t : r.dump["album"]["themes"]) {
        EXPECT_LE(t["found"].get<int>(), t["total"].get<int>());
        themed += t["found"].get<int>() > 0;
    }
    EXPECT_GE(themed, 2);

    r = Play(dir.str(), {"--frames", "3"});
    EXPECT_EQ(r.dump["album"]["found"], found);

    // Damage: one album key overwritten, junk keys of its family beside it.
    std::string key;
    for (const auto& [k, v] : r.dump["settings"].items())
        if (k.rfind("album.", 0) == 0) key = k;
    ASSERT_FALSE(key.empty());
    {
        auto store = engine::SqliteSettings::Open(dir.str(), [](const std::string&) {});
        store->Set(key, 0);
        store->Set("album.", -1);
        store->Set("album.not-hex", 12345);
        store->Commit();
    }
    r = Play(dir.str(), {"--autoplay", "1"});
    ASSERT_EQ(r.exit, 0);
    // The main progress goes on from where it was: levels 1 to 4, then the bonus level 5.
    EXPECT_EQ(r.dump["settings"]["SAVELEVEL"], 4);
    EXPECT_EQ(r.dump["settings"]["SAVEBONUSLEVEL"], 1);
    EXPECT_GT(r.dump["album"]["found"].get<int>(), 0);
    EXPECT_LE(r.dump["album"]["found"].get<int>(), found + 5);
}

}  // namespace
