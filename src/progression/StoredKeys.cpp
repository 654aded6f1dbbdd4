/*
 * Looks up stored keys by name and keeps their values in range. Read and Add both go through
 * Clamp, and Read also repairs the store, so callers can use the result without checking it again.
 */
#include "progression/StoredKeys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/World.h"

namespace stored {

const std::vector<Key>& AllKeys() {
    // kAlbumMask is left out because it is a prefix, not a whole name; FindKey tests it
    // separately.
    static const std::vector<Key> keys = {kSaveLevel, kSaveBonusLevel, kSaveValentine, kStars, kNumStatus,
                                          kPerCurStatus, kHaveRate, kVibro, kSound, kMusic, kTutor3,
                                          kPendingWinIq, kDailyWon, kDailyStreak, kDailyAhead, kDailyDay, kDailyLevel};
    return keys;
}

const Key* FindKey(const char* name) {
    if (std::strncmp(name, kAlbumMask.name, std::strlen(kAlbumMask.name)) == 0) return &kAlbumMask;
    for (const Key& k : AllKeys())
        if (std::strcmp(k.name, name) == 0) return &k;
    return nullptr;
}

int32_t Clamp(const Key& key, int64_t value) {
    // A switch holding 2 reads as 0 here, where plain clamping would turn it on.
    if (key.isSwitch && (value < key.min || value > key.max)) return key.min;
    return static_cast<int32_t>(std::clamp<int64_t>(value, key.min, key.max));
}

// Summed in 64 bits, so INT32_MAX plus 1 saturates instead of overflowing.
int32_t Add(const Key& key, int32_t a, int32_t b) { return Clamp(key, static_cast<int64_t>(a) + b); }

int32_t Read(engine::World& world, const Key& key, int32_t absent) {
    engine::Settings& s = world.settings();
    if (!s.Has(key.name)) return absent;
    const int32_t value = s.Get(key.name);
    const int32_t valid = Clamp(key, value);
    if (valid != value) {
        world.log.Write("stored \"" + std::string(key.name) + "\" = " + std::to_string(value) + " is outside " +
                        std::to_string(key.min) + ".." + std::to_string(key.max) + "; " + std::to_string(valid) +
                        " is used");
        s.Set(key.name, valid);
    }
    return valid;
}

bool Present(engine::World& world, const Key& key) {
    if (!world.settings().Has(key.name)) return false;
    // Called for its repair of the stored value; the result is not needed.
    Read(world, key);
    return true;
}

}  // namespace stored
