#include "scene/SceneContext.h"

// Filled in by the line-joining kind; until then the scene has none of them.
void BuildLineLevels(SceneContext&) {}
