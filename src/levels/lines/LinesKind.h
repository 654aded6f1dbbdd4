#pragma once
// The line-joining kind: the main sequence's levels (LevelManager).
#include <string>
#include <vector>

#include "kinds/LevelKind.h"

namespace content {

// A line-joining level: entry k of f, s and t belong together. t is empty for two columns.
// f and s hold 3, 4 or 5 names each, t none or as many as f (the six field layouts).
struct LinesLevel {
    std::vector<std::string> f;
    std::vector<std::string> s;
    std::vector<std::string> t;

    bool operator==(const LinesLevel&) const = default;
};

}  // namespace content

extern const LevelKind kLinesKind;

// The kind's part of the scene: the two line materials, the six field layouts under
// MainManager's fields, and one level object per content level under levels. (LinesScene.cpp)
void BuildLineLevels(SceneContext& ctx);

namespace automation {
// The autoplayer's next join on a line-joining level. (LinesAutoplay.cpp)
SolveResult SolveLines(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
}  // namespace automation
