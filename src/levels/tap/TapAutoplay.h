#pragma once
// The autoplayer's next tap on each tap kind; Unknown for a level object without the kind's
// component. (TapAutoplay.cpp)
#include "kinds/LevelKind.h"

namespace automation {

SolveResult SolveMemo(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveConstructor(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);
SolveResult SolveDraw(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng, AutoMove& move);

}  // namespace automation
