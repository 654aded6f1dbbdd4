#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class World;
}

// Every key the game keeps in the stored settings, with the values it can use. The store is
// outside input (a damaged or tampered file), so each value is brought into its range as it is
// read, and the game's arithmetic on it saturates at the range's ends.
namespace stored {

struct Key {
    const char* name;
    int32_t min;
    int32_t max;
    // An on/off switch is on only at exactly 1, so any other value reads as off rather than as
    // the nearest end of the range.
    bool isSwitch = false;
};

// Each level counter's ceiling: far beyond any player, low enough that the three counters and
// the next level number add up without overflow.
constexpr int32_t kMaxLevelCounter = 100'000'000;
// Highest title index of the IQ ladder (30 titles).
constexpr int32_t kMaxTitleIndex = 29;

inline constexpr Key kSaveLevel{"SAVELEVEL", 0, kMaxLevelCounter};
inline constexpr Key kSaveBonusLevel{"SAVEBONUSLEVEL", 0, kMaxLevelCounter};
inline constexpr Key kSaveValentine{"SAVEVALENTINE", 0, kMaxLevelCounter};
inline constexpr Key kStars{"STARS", 0, INT32_MAX};
inline constexpr Key kNumStatus{"numStatus", 0, kMaxTitleIndex};
inline constexpr Key kPerCurStatus{"perCurStatus", 0, 100};
// Only the presence counts; 1 is written.
inline constexpr Key kHaveRate{"haveRate", 0, 1};
inline constexpr Key kVibro{"Vibro", 0, 1, true};
// The sound effects and the music loop: 1 on (also when absent), 0 off.
inline constexpr Key kSound{"Sound", 0, 1, true};
inline constexpr Key kMusic{"Music", 0, 1, true};
inline constexpr Key kTutor3{"TUTOR3", 0, 2};
// A win raise owed by a run that ended before its win screen; only the presence counts.
inline constexpr Key kPendingWinIq{"pendingWinIQ", 0, 1};

// The daily puzzle (beside the main sequence, whose keys it never writes): the day number
// (days since 1970-01-01) of the last daily puzzle won, and how many days in a row it ends.
inline constexpr Key kDailyWon{"dailyWon", 0, 2932896};
inline constexpr Key kDailyStreak{"dailyStreak", 1, 2932897};
// The latest day won on a clock set far ahead and passed over since (daily/DailyRecord.h).
inline constexpr Key kDailyAhead{"dailyAhead", 0, 2932896};
// Today's puzzle, fixed when it is first opened so that progress made later that day does not
// move it: its day number and the level object it is (an index over all level objects).
inline constexpr Key kDailyDay{"dailyDay", 0, 2932896};
inline constexpr Key kDailyLevel{"dailyLevel", 0, 1'000'000};
// The album's keys are a family, "album.<hex>", each a mask of 32 pictures (progression/Album.h).
inline constexpr Key kAlbumMask{"album.", INT32_MIN, INT32_MAX};

// All of the above.
const std::vector<Key>& AllKeys();
// The key of that name, or null.
const Key* FindKey(const char* name);

// The nearest value in the key's range (for a switch out of range: off).
int32_t Clamp(const Key& key, int64_t value);
// a + b kept in the key's range.
int32_t Add(const Key& key, int32_t a, int32_t b);

// The stored value (absent: `absent`), in range. A value outside it is replaced in the store by
// the nearest valid one and the log says so, so one bad value gives one line.
int32_t Read(engine::World& world, const Key& key, int32_t absent = 0);
// Brings a present key into range (for keys where only the presence counts); whether it is present.
bool Present(engine::World& world, const Key& key);

}  // namespace stored
