#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

// Lays the children of a UI object out in a grid of equal cells, centred on it, row by row
// from the top left, every frame. The drag levels reparent pictures into places and slots
// without moving them; this is what puts them in order there.
class ChildGrid : public engine::ComponentT<ChildGrid> {
public:
    const char* TypeName() const override { return "ChildGrid"; }
    void OnEnable() override { Arrange(); }
    void Update() override { Arrange(); }
    void Arrange();

    int columns = 2;
    int rows = 2;
    // Distance between the centres of neighbouring cells, canvas units.
    engine::Vector2 cell{160, 160};
    // When above 0, children past the last cell share it (answers stacked in the row's end).
    int maxCells = 0;
    // When set (above 0), every child is given this size.
    engine::Vector2 childSize{0, 0};
};
