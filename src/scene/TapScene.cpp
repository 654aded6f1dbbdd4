#include "scene/SceneContext.h"

// Filled in by the tap level kinds; until then the scene has none of them.
void BuildTapLevels(SceneContext&) {}
