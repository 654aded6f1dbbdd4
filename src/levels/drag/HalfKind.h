#pragma once
// The half-matching kind (HalfLevelManager): drag each half onto the half it completes.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A half-matching level: three pictures, each cut into its left and right half.
struct HalfLevel {
    std::vector<std::string> pictures;

    bool operator==(const HalfLevel&) const = default;
};

}  // namespace content

extern const LevelKind kHalfKind;
