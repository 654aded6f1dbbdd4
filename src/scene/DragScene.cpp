#include "scene/SceneContext.h"

// Filled in by the drag level kinds; until then the scene has none of them.
void BuildDragLevels(SceneContext&) {}
