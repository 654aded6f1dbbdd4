#pragma once
#include <cstdint>

namespace engine {

// Uniform integers from a seedable generator (xoshiro256**), so a run can be repeated exactly.
class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1).
    float Value();
    uint64_t Next();
    // A seed from the clock, for runs that are not asked to repeat.
    static uint64_t ClockSeed();

private:
    uint64_t s[4] = {};
};

}  // namespace engine
