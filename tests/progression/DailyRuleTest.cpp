// The daily puzzle's calendar and its choice from the date alone.
#include <gtest/gtest.h>

#include <set>

#include "progression/DailyRule.h"

namespace {

TEST(DailyRuleTest, DatesReadAsDayNumbersAndBack) {
    struct Case {
        const char* text;
        int32_t day;
    };
    const Case cases[] = {{"1970-01-01", 0},       {"1970-01-02", 1},       {"2000-02-29", 11016},
                          {"2000-03-01", 11017},   {"2024-02-29", 19782},   {"2027-01-02", 20820},
                          {"2100-03-01", 47541},   {"9999-12-31", 2932896}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(daily::ParseDate(c.text), c.day);
        EXPECT_EQ(daily::FormatDate(c.day), c.text);
    }
    // Every day of four centuries (leap years, the century rule) goes there and back.
    for (int32_t d = 0; d < 146097 * 2; d += 1) ASSERT_EQ(daily::ParseDate(daily::FormatDate(d)), d) << d;
}

TEST(DailyRuleTest, OnlyRealDatesWrittenInFullAreRead) {
    for (const char* bad : {"", "2027-1-02", "2027-01-2", "27-01-02", "2027/01/02", "2027-01-02 ", " 2027-01-02",
                            "2027-00-10", "2027-13-01", "2027-02-29", "2100-02-29", "2024-04-31", "2024-01-00",
                            "1969-12-31", "abcd-ef-gh", "2027-01-0x", "+027-01-02", "2027-01-020"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(daily::ParseDate(bad).has_value());
    }
    EXPECT_TRUE(daily::ParseDate("2000-02-29").has_value());  // 2000 is a leap year, 2100 is not
}

// The same day gives the same puzzle on every build: these values come from the rule as
// documented, worked out apart from this code.
TEST(DailyRuleTest, TheRuleGivesTheDocumentedChoices) {
    struct Case {
        const char* date;
        int kind8, kind7, step;
    };
    const Case cases[] = {{"1970-01-01", 3, 3, 2}, {"2026-12-31", 5, 3, 1}, {"2027-01-01", 6, 4, 1},
                          {"2027-01-02", 0, 2, 1}, {"2027-01-03", 4, 5, 3}, {"2027-01-04", 2, 0, 3},
                          {"2030-06-15", 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const int32_t day = *daily::ParseDate(c.date);
        EXPECT_EQ(daily::KindSlot(day, 8), c.kind8);
        EXPECT_EQ(daily::KindSlot(day, 7), c.kind7);
        EXPECT_EQ(daily::Step(day), c.step);
    }
}

TEST(DailyRuleTest, EveryKindComesInTurnAndNeverTwoDaysRunning) {
    for (int kinds : {1, 2, 3, 5, 7, 8}) {
        SCOPED_TRACE(std::to_string(kinds) + " kinds");
        std::set<int> block;
        std::set<int> steps;
        int sameAsTheFirstBlock = 0;
        for (int32_t day = 0; day < 40000; ++day) {
            const int k = daily::KindSlot(day, kinds);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, kinds);
            if (kinds > 1 && day > 0) {
                ASSERT_NE(k, daily::KindSlot(day - 1, kinds)) << "day " << day;
            }
            // Each run of `kinds` days from a multiple of `kinds` plays every kind once.
            if (day % kinds == 0) block.clear();
            block.insert(k);
            if (day % kinds == kinds - 1) {
                ASSERT_EQ(block.size(), static_cast<size_t>(kinds)) << "day " << day;
            }
            if (kinds > 2 && day >= kinds && daily::KindSlot(day, kinds) == daily::KindSlot(day % kinds, kinds))
                ++sameAsTheFirstBlock;
            const int s = daily::Step(day);
            ASSERT_GE(s, 1);
            ASSERT_LE(s, 3);
            steps.insert(s);
        }
        EXPECT_EQ(steps.size(), 3u);
        // The order changes from block to block (a fixed order would match the first block always).
        if (kinds > 2) {
            EXPECT_LT(sameAsTheFirstBlock, 40000 / 2);
        }
    }
}

TEST(DailyRuleTest, TodayIsARealDay) {
    const int32_t today = daily::LocalToday();
    EXPECT_GT(today, *daily::ParseDate("2020-01-01"));
    EXPECT_LE(today, daily::kLastDay);
}

}  // namespace
