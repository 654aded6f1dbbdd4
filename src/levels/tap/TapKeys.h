#pragma once
// What the keyboard can reach on each tap kind: the memory cards, the constructor's pieces, and
// a grid of cells over a drawing's paper (a cell for every place a finger may tap, so the focus
// tells nothing of where the missing strokes are). (TapKeys.cpp)
#include <vector>

#include "kinds/KeyTarget.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

void MemoKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
void ConstructorKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);
void DrawKeyTargets(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out);

// The drawing paper's grid: columns and rows, about a fingertip and a half apart.
inline constexpr int kPaperColumns = 11;
inline constexpr int kPaperRows = 15;
// The cells' centres in world units on a paper of that size around middle, row by row from the
// top left.
std::vector<engine::Vector2> PaperCells(engine::Vector2 middle, float width, float height);
