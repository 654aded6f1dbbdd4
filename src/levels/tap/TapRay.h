#pragma once
#include "engine/Physics.h"

// What lies under the pointer in the game world, for the levels played by tapping pictures.
namespace tapray {
// The box collider first hit by the main camera's ray through the pointer, or nullptr (also when
// there is no main camera).
engine::BoxCollider* BoxUnderPointer();
// The first 2D polygon collider hit by a 2D ray along the x and y of that camera ray, or nullptr.
engine::PolygonCollider2D* PolygonUnderPointer();
}  // namespace tapray
