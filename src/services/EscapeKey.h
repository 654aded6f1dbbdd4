#pragma once
#include <functional>
#include <vector>

#include "engine/Object.h"

// The Escape key (and a phone's back key) closes the topmost open panel of those it knows, the
// way its own close control would; with none open it does nothing, so a stray key press never
// leaves a level or the game.
class EscapeKey : public engine::ComponentT<EscapeKey> {
public:
    const char* TypeName() const override { return "EscapeKey"; }
    void Update() override;

    struct Panel {
        engine::GameObject* object;
        std::function<void()> close;
    };
    // Panels on one canvas: the one drawn last (highest sibling index) is on top.
    std::vector<Panel> panels;
};
