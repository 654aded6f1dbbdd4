#include "progression/DailyRecord.h"

#include "engine/World.h"
#include "progression/StoredKeys.h"

namespace daily {

Standing Read(engine::World& world, int32_t today) {
    Standing s;
    if (!stored::Present(world, stored::kDailyWon)) return s;
    const int32_t won = stored::Read(world, stored::kDailyWon);
    const int32_t streak = stored::Read(world, stored::kDailyStreak, 1);
    s.done = today <= won;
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
    s.Set(stored::kDailyWon.name, today);
    s.Set(stored::kDailyStreak.name, streak);
    return true;
}

}  // namespace daily
