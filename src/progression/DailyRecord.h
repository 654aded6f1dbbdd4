#pragma once
#include <cstdint>

namespace engine {
class World;
}

// What the store remembers of the daily puzzles won: the last day won and the streak ending
// there. A day can be won once, and no day at or before the last one won can be won: a clock set
// back (or set forward, then back) never pays a day twice, and the streak only ever grows by one
// day at a time. A last win more than kMostDaysAhead days after today was made on a clock that
// was wrong then or is wrong now (a typo in the year, a phone that lost its time): rather than
// closing every day until then, it closes only its own day, and today can be won; that win
// starts a new streak and replaces it as the last win.
namespace daily {

// Two places' dates are at most two days apart; one more for a clock a little off.
inline constexpr int32_t kMostDaysAhead = 3;

struct Standing {
    bool done = false;  // today's puzzle cannot be won (any more)
    int32_t streak = 0; // days in a row as the player sees it today (0 once a day was missed)
};

// Reads the record for that day (a damaged value is mended in the store as every key is).
Standing Read(engine::World& world, int32_t today);
// Stores today as won, in this frame's writes; false, with nothing stored, when today was done.
bool MarkWon(engine::World& world, int32_t today);

}  // namespace daily
