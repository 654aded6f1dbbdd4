#include "scene/SceneContext.h"

// Filled in by the lines level kinds; until then the scene has none of them.
void BuildLinesLevels(SceneContext&) {}
