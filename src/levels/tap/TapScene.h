#pragma once
// The tap kinds' part of the scene: each builds its field, if it has one, under MainManager's
// fields and one level object per content level under MainManager's bonusLevels. A level the
// scene cannot build (a drawing it does not know) stops with a ContentError naming tap.json.
struct SceneContext;

void BuildMemoLevels(SceneContext& ctx);
void BuildConstructorLevels(SceneContext& ctx);
void BuildDrawLevels(SceneContext& ctx);
// All three, in the table's order.
void BuildTapLevels(SceneContext& ctx);
