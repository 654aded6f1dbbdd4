#pragma once
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

// Lays a card's shown cells out in rows, with more of them side by side on a wide screen: the card is
// then wider and shorter, so it grows larger in the height the screen has. The card's width
// follows, its corner controls keep to its corner, and its height is fitted again.
class GridFit : public engine::ComponentT<GridFit> {
public:
    const char* TypeName() const override { return "GridFit"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override { Arrange(); }
    void AfterScreenResize() override;
    void Arrange();

    std::vector<engine::GameObject*> cells;
    // Controls at the card's top corner (at the end of the reading direction), each this far
    // from the card's edge.
    std::vector<std::pair<engine::GameObject*, float>> corners;
    // Controls under the grid (a pager), each this far below the last row's centre.
    std::vector<std::pair<engine::GameObject*, float>> under;
    int columns = 2, wideColumns = 4;
    engine::Vector2 step{400, 140};  // from one cell's centre to the next
    // The first row's centre is this far below the anchor's (the card moves its children as it
    // fits its height, so rows are placed from one of them).
    engine::GameObject* anchor = nullptr;
    float below = 0;
    float sides = 100;  // the card's width beyond its columns
};
