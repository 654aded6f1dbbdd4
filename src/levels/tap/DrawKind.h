#pragma once
// The drawing kind (DrawScript): tap where the drawing misses a part.
#include <string>

#include "kinds/LevelKind.h"

namespace content {

// A drawing level: which drawing (levels/tap/Drawings.h), and how many hidden strokes it has
// (3 to 6).
struct DrawLevel {
    std::string name;
    int strokes = 0;

    bool operator==(const DrawLevel&) const = default;
};

}  // namespace content

extern const LevelKind kDrawKind;
