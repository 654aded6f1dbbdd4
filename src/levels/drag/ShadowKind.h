#pragma once
// The shadow-matching kind (ShadowLevelManager): drag each picture onto its silhouette.
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A shadow-matching level: three pictures, each dragged onto its own silhouette.
struct ShadowLevel {
    std::vector<std::string> pictures;

    bool operator==(const ShadowLevel&) const = default;
};

}  // namespace content

extern const LevelKind kShadowKind;
