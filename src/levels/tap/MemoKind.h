#pragma once
// The memory kind (MemoLevelManager): turn up the cards in pairs.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A memory level: three pictures, each dealt onto a pair of cards.
struct MemoLevel {
    std::vector<std::string> pictures;

    bool operator==(const MemoLevel&) const = default;
};

}  // namespace content

extern const LevelKind kMemoKind;
