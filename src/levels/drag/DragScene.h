#pragma once
// The drag-and-drop kinds' part of the scene. Each builds the boards it plays on (the shadow and
// half kinds share the three slots and piece containers), once, wired into MainManager, and one
// level object per content level under MainManager's bonusLevels.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Component;
}
struct SceneContext;

void BuildShadowLevels(SceneContext& ctx);
void BuildHalfLevels(SceneContext& ctx);
void BuildSortLevels(SceneContext& ctx);
void BuildRowLevels(SceneContext& ctx);
// All four, in the table's order.
void BuildDragLevels(SceneContext& ctx);

// The dump's fields of the boards' parts (slots and draggable pieces); false for another
// component.
bool DragBoardFields(const engine::Component& c, nlohmann::json& out);
