#pragma once
// The row kind (BonusLevelManager2, the second bonus level): drag the picture that continues
// the row.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A row level: three rows of four; entry 3 of a row is the picture that continues it. All three
// rows step evenly through one family, so the three answers, shown together, are all of the
// row's kind and only reading the row tells which one comes next.
struct RowLevel {
    std::vector<std::vector<std::string>> rows;

    bool operator==(const RowLevel&) const = default;
};

// Pictures in order (clock faces by the hour, moon phases); a cycle wraps from last to first.
struct RowFamily {
    std::string name;
    bool cycle = false;
    std::vector<std::string> pictures;

    bool operator==(const RowFamily&) const = default;
};

}  // namespace content

extern const LevelKind kRowKind;
