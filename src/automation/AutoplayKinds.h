#pragma once
// The autoplayer's solvers, one per level kind; SolveLevel (Autoplay_Kinds.cpp) picks the one
// that knows the level's component.
#include "automation/Autoplay.h"

namespace automation {

// Each returns Unknown when the level object does not carry its kind's component.
SolveResult SolveLines(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveDrag(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveTap(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);

// A path from a to b (world points of pictures) that leaves a and enters b horizontally and
// changes rows halfway between them, where no picture stands.
std::vector<engine::Vector2> WorldPath(engine::World& world, engine::Vector3 a, engine::Vector3 b);

}  // namespace automation
