// What the store keeps of the daily puzzles won: each day paid once, and the streak.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Settings.h"
#include "engine/World.h"
#include "progression/DailyRecord.h"
#include "progression/DailyRule.h"

namespace {

class DailyRecordTest : public ::testing::Test {
protected:
    DailyRecordTest() {
        auto s = std::make_unique<engine::MemorySettings>();
        store = s.get();
        world.SetSettings(std::move(s));
    }
    daily::Standing On(int32_t day) { return daily::Read(world, day); }
    int32_t Day(const char* date) { return *daily::ParseDate(date); }

    engine::World world;
    engine::MemorySettings* store = nullptr;
};

TEST_F(DailyRecordTest, ThreeDaysInARowThenAGap) {
    const int32_t d = Day("2027-01-01");
    EXPECT_FALSE(On(d).done);
    EXPECT_EQ(On(d).streak, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        EXPECT_FALSE(On(d + i).done);
        ASSERT_TRUE(daily::MarkWon(world, d + i));
        EXPECT_TRUE(On(d + i).done);
        EXPECT_EQ(On(d + i).streak, i + 1);
    }
    // The next day the streak still stands, waiting for that day's win.
    EXPECT_FALSE(On(d + 3).done);
    EXPECT_EQ(On(d + 3).streak, 3);
    // A day missed: it is gone, and the next win starts again at 1.
    EXPECT_EQ(On(d + 4).streak, 0);
    ASSERT_TRUE(daily::MarkWon(world, d + 4));
    EXPECT_EQ(On(d + 4).streak, 1);
    EXPECT_TRUE(daily::MarkWon(world, d + 5));
    EXPECT_EQ(On(d + 5).streak, 2);
}

TEST_F(DailyRecordTest, ADayIsWonOnce) {
    const int32_t d = Day("2027-03-10");
    ASSERT_TRUE(daily::MarkWon(world, d));
    const auto after = store->values;
    EXPECT_FALSE(daily::MarkWon(world, d));
    EXPECT_EQ(store->values, after);
    EXPECT_EQ(On(d).streak, 1);
}

TEST_F(DailyRecordTest, AClockSetBackOrForwardNeverPaysADayTwice) {
    const int32_t d = Day("2027-03-10");
    ASSERT_TRUE(daily::MarkWon(world, d));
    ASSERT_TRUE(daily::MarkWon(world, d + 1));
    // Back a few days: those days count as done (the player may have won them) and pay nothing,
    // and the streak is not lost. Further back is a clock gone wrong (below).
    for (int back : {1, 2, daily::kMostDaysAhead}) {
        SCOPED_TRACE(back);
        EXPECT_TRUE(On(d + 1 - back).done);
        EXPECT_EQ(On(d + 1 - back).streak, 2);
        EXPECT_FALSE(daily::MarkWon(world, d + 1 - back));
    }
    EXPECT_EQ(store->Get("dailyWon"), d + 1);
    EXPECT_EQ(store->Get("dailyStreak"), 2);
    // Forward a few days, won there, then back to the real next day: closed until the clock gets
    // past the day won.
    ASSERT_TRUE(daily::MarkWon(world, d + 2 + daily::kMostDaysAhead));
    EXPECT_TRUE(On(d + 2).done);
    EXPECT_FALSE(daily::MarkWon(world, d + 2));
    EXPECT_EQ(store->Get("dailyWon"), d + 2 + daily::kMostDaysAhead);
    EXPECT_FALSE(On(d + 3 + daily::kMostDaysAhead).done);
    ASSERT_TRUE(daily::MarkWon(world, d + 3 + daily::kMostDaysAhead));
    EXPECT_EQ(On(d + 3 + daily::kMostDaysAhead).streak, 2);
}

// A day won on a clock set far ahead (a typo in the year, `--today 9999-12-31`) closes no real
// day: today can be won again, replaces the faulty day, and starts a new streak.
TEST_F(DailyRecordTest, AWinFarAheadOfTheClockIsPassedOver) {
    const int32_t d = Day("2027-03-10");
    struct Case {
        const char* name;
        int32_t won;
    };
    const Case cases[] = {
        {"a day past the most a clock can be ahead", d + daily::kMostDaysAhead + 1},
        {"a month ahead", d + 30},
        {"the last day of the calendar", Day("9999-12-31")},
        {"far beyond any date", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->values = {{"dailyWon", c.won}, {"dailyStreak", 6}};
        for (int day = 0; day < 3; ++day) {
            EXPECT_FALSE(On(d - day).done) << "day " << -day;
            EXPECT_EQ(On(d - day).streak, 0) << "day " << -day;
        }
        ASSERT_TRUE(daily::MarkWon(world, d));
        EXPECT_EQ(store->Get("dailyWon"), d);
        EXPECT_EQ(store->Get("dailyStreak"), 1);
        // From here on the rule holds as ever: today once, and the streak grows day by day.
        EXPECT_TRUE(On(d).done);
        EXPECT_FALSE(daily::MarkWon(world, d));
        ASSERT_TRUE(daily::MarkWon(world, d + 1));
        EXPECT_EQ(On(d + 1).streak, 2);
        // The day won far ahead was paid: it stays closed when the clock gets there, and only it.
        const int32_t far = std::min(c.won, Day("9999-12-31"));
        EXPECT_TRUE(On(far).done);
        EXPECT_FALSE(On(far - 1).done);
        EXPECT_FALSE(daily::MarkWon(world, far));
    }
}

// A phone that lost its time after a win wakes years back: that old day can be played, and once
// the clock is right again the day won before stays closed.
TEST_F(DailyRecordTest, AClockThatWentYearsBackReopensNoDayWon) {
    const int32_t d = Day("2027-03-10"), lost = Day("2000-01-01");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(daily::MarkWon(world, d + i));
    ASSERT_TRUE(daily::MarkWon(world, lost));
    EXPECT_TRUE(On(d + 2).done) << "the last day won before";
    EXPECT_FALSE(daily::MarkWon(world, d + 2));
    ASSERT_TRUE(daily::MarkWon(world, d + 3));
    EXPECT_EQ(On(d + 3).streak, 1);
}

TEST_F(DailyRecordTest, DamagedValuesAreMendedNotFatal) {
    const int32_t d = Day("2027-03-10");
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        bool done;
        int streak;
    };
    const Case cases[] = {
        {"streak below 1 with a day won", {{"dailyWon", d - 1}, {"dailyStreak", -7}}, false, 1},
        {"no streak stored", {{"dailyWon", d}}, true, 1},
        {"negative day", {{"dailyWon", -3}, {"dailyStreak", 4}}, false, 0},
        {"streak alone", {{"dailyStreak", 9}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->values = c.stored;
        EXPECT_EQ(On(d).done, c.done);
        EXPECT_EQ(On(d).streak, c.streak);
        // Whatever was stored, a win that is allowed stores a sound record.
        if (!c.done) {
            ASSERT_TRUE(daily::MarkWon(world, d));
            EXPECT_EQ(store->Get("dailyWon"), d);
            EXPECT_GE(store->Get("dailyStreak"), 1);
        }
    }
}

}  // namespace
