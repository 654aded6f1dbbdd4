/*
 * Converts between calendar dates and day numbers, and draws a puzzle kind and step from a day
 * number. ParseDate and LocalToday produce day numbers through DaysFromCivil, and FormatDate goes
 * back through CivilFromDays. KindSlot rebuilds the shuffles it needs on each call, so there is no
 * stored state and no order of calls to keep.
 */
#include "progression/DailyRule.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace daily {

namespace {

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar (m 1..12, d 1..31).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. For 1970-01-01, doe is 135080 and (135080 -
    // 92 + 3 - 0) / 365 gives year 369 of the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The caller must have checked that at + n lies within s. On false, out may hold the digits read
// so far.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The kinds of block b in play order, before the swap against the previous block.
std::vector<int> Shuffled(int64_t block, int kindCount) {
    std::vector<int> order(static_cast<size_t>(kindCount));
    std::iota(order.begin(), order.end(), 0);
    for (int i = kindCount - 1; i >= 1; --i) {
        // The unsigned product wraps, so block -1, which KindSlot asks for on the first days, has
        // a defined shuffle too.
        const uint32_t draw = Mix(static_cast<uint32_t>(block) * 64u + static_cast<uint32_t>(i));
        std::swap(order[static_cast<size_t>(i)], order[draw % static_cast<uint32_t>(i + 1)]);
    }
    return order;
}

}  // namespace

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

std::optional<int32_t> ParseDate(const std::string& text) {
    // The length test comes first, as the indexing here and in Digits relies on it.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, m) || !Digits(text, 8, 2, d)) return std::nullopt;
    if (y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[m - 1] + (m == 2 && leap)) return std::nullopt;
    return static_cast<int32_t>(DaysFromCivil(y, m, d));
}

std::string FormatDate(int32_t day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(std::clamp(day, kFirstDay, kLastDay), y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

int32_t LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const int64_t day = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return static_cast<int32_t>(std::clamp<int64_t>(day, kFirstDay, kLastDay));
}

int KindSlot(int32_t day, int kindCount) {
    if (kindCount <= 1) return 0;
    // Two kinds simply take turns (the swap below would move a block's last entry).
    if (kindCount == 2) return day % 2;
    // With 3 kinds, day 7 is entry 1 of block 2. The day must not be negative, or at would be too.
    const int64_t block = day / kindCount;
    const int at = static_cast<int>(day - block * kindCount);
    std::vector<int> order = Shuffled(block, kindCount);
    // The previous block's last entry is never touched by its own swap (which moves entries 0
    // and 1 only), so it is read from its plain shuffle.
    if (order[0] == Shuffled(block - 1, kindCount).back()) std::swap(order[0], order[1]);
    return order[static_cast<size_t>(at)];
}

int Step(int32_t day) { return 1 + static_cast<int>(Mix(static_cast<uint32_t>(day) ^ 0x5EEDu) % 3u); }

}  // namespace daily
