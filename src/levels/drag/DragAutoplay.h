#pragma once
// The autoplayer's next drag on each drag-and-drop kind; Unknown for a level object without the
// kind's component. (DragAutoplay.cpp)
#include "kinds/LevelKind.h"

namespace automation {

SolveResult SolveShadow(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveHalf(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveSort(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveRow(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);

}  // namespace automation
