#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The daily puzzle's calendar and its choice from the date alone: every player on a day gets the
// same choice with no server, on every build and platform. Only integer arithmetic is used here
// (no library random distributions, whose output differs between standard libraries).
//
// The rule, for day number d (days since 1970-01-01) and K level kinds:
//   - Days come in blocks of K: block b = d / K holds days bK .. bK + K - 1. Each block plays
//     every kind once, in an order shuffled by the block number: a Fisher-Yates shuffle of
//     0 .. K-1 where draw i (i from K-1 down to 1) is Mix(b * 64 + i) mod (i + 1).
//   - When a block would begin with the kind its previous block ended with, its first two
//     entries swap, so two days in a row never share a kind. (With K = 2 the kinds take turns:
//     kind d mod 2.)
//   - The kind of day d is entry d - bK of its block's order (an index into the game's table of
//     kinds).
//   - The step, how many levels of that kind past the player's next one the puzzle is, is
//     1 + Mix(d XOR 0x5EED) mod 3.
// Mix is the 32-bit integer hash x ^= x >> 16; x *= 0x7FEB352D; x ^= x >> 15; x *= 0x846CA68B;
// x ^= x >> 16 (all unsigned 32-bit arithmetic).
namespace daily {

// Day numbers the game accepts: 1970-01-01 to 9999-12-31.
constexpr int32_t kFirstDay = 0;
constexpr int32_t kLastDay = 2932896;

// The day number of a "YYYY-MM-DD" date; none for anything else (a day that does not exist, a
// year outside 1970..9999, a missing zero, trailing text).
std::optional<int32_t> ParseDate(const std::string& text);
// "YYYY-MM-DD" of a day number in range.
std::string FormatDate(int32_t day);
// Today in the player's local time zone, from the system clock.
int32_t LocalToday();

uint32_t Mix(uint32_t x);
// Index into a table of kindCount kinds (kindCount > 0) for that day.
int KindSlot(int32_t day, int kindCount);
// 1, 2 or 3.
int Step(int32_t day);

}  // namespace daily
