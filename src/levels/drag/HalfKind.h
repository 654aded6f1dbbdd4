#pragma once
// The half-matching kind (HalfLevelManager): drag each half onto the half it completes.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// Where a picture's halves are drawn (content/halves.json, made from the font): the box of each
// half in the picture's square as shares of its side (x0, y0, x1, y1 from the top left), and the
// share of its side that a whole picture's art spans, which a half is fitted to.
struct HalfCut {
    std::array<float, 4> left{0, 0, 0.5f, 1}, right{0.5f, 0, 1, 1};
    float whole = 1;

    // The share of the square's side drawn as large as the box a whole picture is fitted into:
    // the larger side of the two boxes then spans what a whole picture's art spans, and both
    // halves are drawn at that one scale.
    float Span() const {
        return std::max({left[2] - left[0], left[3] - left[1], right[2] - right[0], right[3] - right[1]}) / whole;
    }

    bool operator==(const HalfCut&) const = default;
};

// A half-matching level: three pictures, each cut into its left and right half. cuts[i] is
// pictures[i]'s (content made in code may leave them out: the halves then fill their square).
struct HalfLevel {
    std::vector<std::string> pictures;
    std::vector<HalfCut> cuts;

    bool operator==(const HalfLevel&) const = default;
};

}  // namespace content

extern const LevelKind kHalfKind;
