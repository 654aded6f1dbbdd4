#include "scene/SceneContext.h"

// Filled in by the drag-and-drop kinds; until then the scene has none of them.
void BuildDragLevels(SceneContext&) {}
