/*
 * Places children by their sibling index alone, so adding or reordering children is enough to move
 * them.
 */
#include "levels/drag/ChildGrid.h"

#include <algorithm>

#include "engine/UI.h"

using namespace engine;

void ChildGrid::Arrange() {
    const int cols = std::max(1, columns);
    int index = 0;
    for (GameObject* child : gameObject()->Children()) {
        int c = maxCells > 0 ? std::min(index, maxCells - 1) : index;
        ++index;
        RectTransform* r = child->Rect();
        if (!r) continue;
        if (childSize.x > 0 && childSize.y > 0) r->SetSize(childSize);
        // With 2 by 2 cells of 160, child 0 lands at (-80, 80) and child 3 at (80, -80).
        const int row = c / cols, col = c % cols;
        r->SetAnchoredPosition({(static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * cell.x,
                                (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * cell.y});
    }
}
