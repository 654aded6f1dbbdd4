#include "progression/DailyRecord.h"

#include <algorithm>

#include "engine/World.h"
#include "progression/StoredKeys.h"

namespace daily {

namespace {
// A last win further ahead than a clock can honestly be was made on a clock set wrong, or the
// clock is wrong now: it closes no day but its own, and keeps no streak.
bool ClockFault(int32_t won, int32_t today) { return static_cast<int64_t>(won) - today > kMostDaysAhead; }
}  // namespace

Standing Read(engine::World& world, int32_t today) {
    Standing s;
    if (!stored::Present(world, stored::kDailyWon)) return s;
    const int32_t won = stored::Read(world, stored::kDailyWon);
    const int32_t streak = stored::Read(world, stored::kDailyStreak, 1);
    // The day a win far ahead was made on stays won whenever the clock comes to it.
    if (stored::Present(world, stored::kDailyAhead) && stored::Read(world, stored::kDailyAhead) == today) s.done = true;
    if (ClockFault(won, today)) return s;
    s.done = s.done || today <= won;
    // Won today or yesterday: the streak holds. A last win after today (the clock went back)
    // keeps it too: the player missed nothing.
    if (won >= today - 1) s.streak = streak;
    return s;
}

bool MarkWon(engine::World& world, int32_t today) {
    const Standing before = Read(world, today);
    if (before.done) return false;
    const bool yesterday = stored::Present(world, stored::kDailyWon) && stored::Read(world, stored::kDailyWon) == today - 1;
    const int32_t streak = yesterday ? stored::Add(stored::kDailyStreak, before.streak, 1) : 1;
    engine::Settings& s = world.settings();
    if (stored::Present(world, stored::kDailyWon)) {
        const int32_t won = stored::Read(world, stored::kDailyWon);
        const int32_t ahead = stored::Present(world, stored::kDailyAhead) ? stored::Read(world, stored::kDailyAhead) : 0;
        if (ClockFault(won, today)) s.Set(stored::kDailyAhead.name, std::max(won, ahead));
    }
    s.Set(stored::kDailyWon.name, today);
    s.Set(stored::kDailyStreak.name, streak);
    return true;
}

}  // namespace daily
