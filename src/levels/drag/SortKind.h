#pragma once
// The sort kind (BonusLevelManager1, the first bonus level): drag each picture into its group.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A sort level: two groups of four; entry 0 of each is the sample shown in its place.
struct SortLevel {
    std::vector<std::string> group1;
    std::vector<std::string> group2;

    bool operator==(const SortLevel&) const = default;
};

}  // namespace content

extern const LevelKind kSortKind;
