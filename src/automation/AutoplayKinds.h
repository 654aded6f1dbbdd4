#pragma once
// What the level kinds' solvers (LevelKind::solve, in each kind's folder) share; SolveLevel
// (Autoplay_Kinds.cpp) hands the level on screen to the solver of its kind.
#include "automation/Autoplay.h"

namespace automation {

// A path from a to b (world points of pictures) that leaves a and enters b horizontally and
// changes rows halfway between them, where no picture stands.
std::vector<engine::Vector2> WorldPath(engine::World& world, engine::Vector3 a, engine::Vector3 b);

}  // namespace automation
